#include "forms/frmmain.h"

namespace tavik {

// Save to file (Ctrl+S): the datasheet of the current row as an HTML page or a text file.
void TForm1::MenuItem10Click() {}

} // namespace tavik
