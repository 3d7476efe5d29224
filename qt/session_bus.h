#pragma once

namespace zumetra::qt {

// Before the QApplication is made: where the session has no D-Bus session bus (a plain X
// session started without one, a remote display), Qt is kept from having one started. libdbus
// would launch a bus daemon for the display, left running after the ruler ends, and Qt's
// accessibility bridge waits on it and on the service it asks it for, right after the window
// maps, while the ruler answers nothing. A session that has a bus keeps it.
void StayOffAnAbsentSessionBus();

}  // namespace zumetra::qt
