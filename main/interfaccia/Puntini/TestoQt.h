#pragma once
// The one way a text of the engines (a name, a path, a line that holds them)
// becomes a QString for the window: a name whose bytes are not UTF-8 (from a
// foreign disk) shows them as "\xNN", as the log does, never as U+FFFD, so two
// such names never look the same.
#include <QString>

#include <string_view>

namespace velto {

QString testoQt(std::string_view testo);

}  // namespace velto
