#pragma once

namespace tallisk {

class frmClient;
class frmSetting;
class frmSetupWizard;

// The client's title: the name people see, the key of its one running instance, and the title that the
// pushing away of windows spares.
inline constexpr const char* ApplicationTitle = "Pemberlin";

// The start routine: a second start brings the running client forward and ends (false), and so does a start on a
// display where another client runs, saying why on its standard error; otherwise it sets the
// settings and error-log paths and shows the setup wizard on a first run, else the lock screen. The wizard runs
// it again when it closes.
bool Main();

// The program-wide windows, each created at its first use and forgotten when it unloads.
namespace forms {
tallisk::frmClient& frmClient();
tallisk::frmSetupWizard& frmSetupWizard();
// The settings dialog: each opening loads it afresh; the lock screen shows it modally
// (frmSetting().Show(platform::ShowStyle::Modal, &frmClient())).
tallisk::frmSetting& frmSetting();
// The loaded instance, if any; nothing is created.
tallisk::frmClient* LoadedClient();
tallisk::frmSetupWizard* LoadedSetupWizard();
tallisk::frmSetting* LoadedSetting();
} // namespace forms

// The client as before its start: every program-wide window and object released (tests reset with it).
void ReleaseClient();

} // namespace tallisk
