#pragma once
// "--sonda-bersaglio" file seconds: the probe window and a plain titled
// window side by side for a tool outside the app; once they have settled the
// process id and the two windows' native ids go to the file as one line of
// JSON ({"pid":…,"sistema":…,"velto":…}); they stay the given seconds, then
// the process ends.
#include <string>

class QWidget;

namespace velto::Prove {

class ArgomentiProve;

inline constexpr const char* titoloFinestraNormale = "Finestra normale di macOS";

// The record's text for the process and the two windows.
std::string testoBersaglio(long long pid, unsigned long long velto, unsigned long long sistema);
// Both windows 60 points in from the left of the main screen's free area: the
// probe window 60 below its top, the plain one 60 above its bottom.
void collocaBersagli(QWidget* velto, QWidget* sistema);

void sondaBersaglio(const std::string& file, double secondi);
bool avviaSondaBersaglio(const ArgomentiProve& a);

}  // namespace velto::Prove
