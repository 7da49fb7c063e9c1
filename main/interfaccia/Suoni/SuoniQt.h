#pragma once
// The sound player's Qt side: WAV files of the resource folder "Suoni" played
// with Qt Multimedia's low-latency effects, the world the player asks about
// (the settings, the desktop's sound switch, whether a window of the app is
// in view) and the click that follows every mouse press in the app's windows.
// Without an audio output device every sound is silence, decided once.
#include <QObject>

#include <filesystem>
#include <memory>

#include "motore/Suoni/LettoreSuoni.h"

class QWidget;

namespace velto {

// Duration of a PCM WAV file, or nothing when it is not one (missing, short, corrupt).
std::optional<double> durataWav(const std::filesystem::path& file);

class UscitaSuoniQt final : public UscitaSuoni {
public:
    std::shared_ptr<SuonoVivo> crea(const std::string& file) override;
};

// Whether one of the app's windows can be seen (a shaped window, a titled
// one or the floating panel, shown, not minimised and exposed).
bool finestraInVista();
bool finestraDelleNostre(const QWidget* finestra);

// The world as the app's player sees it.
AmbienteSuoni ambienteSuoniQt();

// Makes the Qt player the process-wide one (once the application object exists).
void installaSuoniQt();

// Listens for left presses in the app's windows and plays a click for each.
void ascoltaClic();

}  // namespace velto
