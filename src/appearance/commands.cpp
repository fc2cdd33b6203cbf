#include "main/tform1.h"

namespace glintra {

void TForm1::CreateChoosers() {}

void TForm1::N6Click() {}

void TForm1::N8Click() {}

void TForm1::N43Click() {}

void TForm1::N44Click() {}

void TForm1::N12Click() {}

void TForm1::RestoreDefaults() {}

}  // namespace glintra
