#pragma once
// Waiting for the mounted file systems to change: the kernel marks its mount
// table when a file system comes or goes, so nothing is read between changes.
#include <memory>

namespace velto {

class CambiMontaggi {
public:
    virtual ~CambiMontaggi() = default;
    // True when the table changed; false when woken by `sveglia` or on error.
    virtual bool attendi() = 0;
    virtual void sveglia() = 0;   // from any thread
};

// Nothing when the table cannot be watched.
std::unique_ptr<CambiMontaggi> osservaMontaggi();

}  // namespace velto
