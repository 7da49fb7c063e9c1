#pragma once
// git run on a folder of a downloaded project, where the project's own
// configuration could otherwise start a program of its choice.
#include <optional>
#include <string>
#include <vector>

namespace velto {

// Output and error of `git <argomenti>` in `cartella`, trimmed of white space;
// nothing when git cannot start or runs past its time limit. git runs without
// optional locks, with the file-system monitor off and without any GIT_
// variable of ours.
std::optional<std::string> eseguiGitIn(const std::string& cartella, const std::vector<std::string>& argomenti);

}  // namespace velto
