#include "forms/frmmain.h"

namespace tavik {

void TForm1::runOnlineChecks()
{
    state_.OfflineMode = state_.firstArgument == "-o" || state_.firstArgument == "--offline";
}

} // namespace tavik
