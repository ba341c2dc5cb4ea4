#include "system/PlayerScreenHost.h"

namespace halcyra {
namespace {

// One main window a program: its screens share one host.
PlayerScreenHost* attachedHost = nullptr;

}  // namespace

void AttachPlayerScreenHost(PlayerScreenHost* host) { attachedHost = host; }

PlayerScreenHost* AttachedPlayerScreenHost() { return attachedHost; }

}  // namespace halcyra
