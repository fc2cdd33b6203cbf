#include "main/tform1.h"

namespace glintra {

void TForm1::LoadSettings() {}

void TForm1::SaveSettings() {}

}  // namespace glintra
