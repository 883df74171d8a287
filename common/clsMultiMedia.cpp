/*
 * Plays numbered wave effects or a given wave file through the shared WavePlayer, gated by one
 * on/off switch held in the player object. PlaySound tests the switch, then takes an explicit path
 * if there is one, and otherwise turns the number into a file name through SoundName. It and the
 * switch's two accessors hand their bodies to trap under their own procedure names.
 */
#include "common/clsMultiMedia.h"

#include "platform/runtime/ProgramWide.h"
#include "common/Trap.h"
#include "platform/media/WavePlayer.h"
#include "platform/runtime/App.h"

#include <iterator>
#include <memory>

namespace common {

namespace {

constinit platform::ProgramObject<clsMultiMedia> multiMediaObject{"SoundPlayer"};

// The file names of sounds 1 to 26.
const char* const kNames[] = {
    "AutoShutDown", "Bill",     "Cancel",     "Cashier",  "CashReg", "Chimes",   "Choose",  "Click",         "Combo",
    "Delete",       "Enter",    "ExitSystem", "Maximize", "Message", "Minimize", "StartUp", "ComputerReady", "PopUp",
    "Recovery",     "Reminder", "Sent",       "ShutDown", "SubMenu", "Tabbing",  "Typing",  "Update"};

} // namespace

QString clsMultiMedia::SoundName(qint32 sound)
{
    if (sound < 1 || sound > qint32(std::size(kNames)))
        return QString();
    // Sound numbers start at 1 and the array at 0, so 14 reads kNames[13], "Message". The order of
    // kNames must therefore follow SoundEnum.
    return QString::fromLatin1(kNames[sound - 1]);
}

void clsMultiMedia::PlaySound(qint32 sFileName, const QString& DirectPath)
{
    trap(QStringLiteral("clsMultiMedia.PlaySound(sFileName,DirectPath)"),
         [&] {
             if (!m_soundEnabled)
                 return;
             platform::media::WavePlayer& player = platform::media::WavePlayer::current();
             // A path wins over the number, which is then not looked at, even when it names a
             // sound.
             if (!DirectPath.isEmpty()) {
                 player.playFile(platform::nativePath(DirectPath));
                 return;
             }
             // A number without a sound names the file ".wav", which is not there: silence, as for any missing file.
             player.playFile(platform::App::file("\\Others\\Sound\\" + SoundName(sFileName) + ".wav"));
         },
         {sFileName, DirectPath});
}

bool clsMultiMedia::SoundEnabled() const
{
    bool result = false;
    trap(QStringLiteral("clsMultiMedia.SoundEnabled"), [&] { result = m_soundEnabled; });
    return result;
}

void clsMultiMedia::setSoundEnabled(bool vData)
{
    trap(QStringLiteral("clsMultiMedia.SoundEnabled(vData)"), [&] { m_soundEnabled = vData; }, {vData});
}

clsMultiMedia& SoundPlayer()
{
    return multiMediaObject();
}

void ReleaseSoundPlayer()
{
    multiMediaObject.release();
}

} // namespace common
