#include "main/tform1.h"

namespace glintra {

void TForm1::N11Click() {}

void TForm1::N21Click() {}

}  // namespace glintra
