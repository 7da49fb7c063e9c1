#pragma once
// Which leftover paths may ever be removed, and which the user can remove alone.
#include <optional>
#include <string>
#include <vector>

namespace velto::Disinstalla {

// True when the path may be removed: outside every protected place, not in
// Apple's folders of the Application Support roots, and strictly inside one
// of the allowed roots (the Library folders, the Applications folders, the
// receipts, the per-user folders, and the Linux places of the same data).
// A path with an empty, "." or ".." component is refused whatever it names:
// such paths come from tools and would escape the test once resolved.
bool restoPermesso(const std::string& percorso);

// True when the logged-in user can delete the path: its parent is writable,
// and so is the path itself when it is a folder.
bool rimovibileDaTe(const std::string& percorso);

// The components of an absolute path split on "/", empty ones dropped;
// nothing when the path is not absolute or has an empty, "." or ".." component.
std::optional<std::vector<std::string>> componentiSicuri(const std::string& percorso);

}  // namespace velto::Disinstalla
