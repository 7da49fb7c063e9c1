#pragma once
// "--sonda-letture" folder: how long each live reading of the monitor holds
// the main thread (12 timed calls each), then which frame gaps of a still
// probe window come while the monitor reads every 2 s, and how long after the
// latest reading; "letture.md" in the folder, rewritten after every reading
// and once at the end. Ends the process.
#include <functional>
#include <string>
#include <vector>

namespace velto::Prove {

class ArgomentiProve;

std::vector<std::string> intestazioneLetture();
// The row of one reading from its elapsed times in call order: the median is
// the sorted time at position n ÷ 2, then the largest, then the first call's.
std::string rigaLettura(const std::string& nome, const std::vector<double>& durateMs);
// The tail of the report: the summary, then one row per frame gap over 25 ms
// with the milliseconds since the latest reading noticed at or before its end.
std::vector<std::string> codaLetture(const std::vector<double>& tempi, double partenza,
                                     const std::vector<double>& istantiLetture);

void sondaLetture(const std::string& cartella);
bool avviaSondaLetture(const ArgomentiProve& a);

}  // namespace velto::Prove
