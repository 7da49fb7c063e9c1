#pragma once
// The window that hosts the feature pages, as a page sees it: a feature panel
// closed from inside its own page tells the window among its ancestors, which
// sits above the pages and decides where to go next.
#include "motore/Finestra/VoceIndice.h"

namespace velto {

class OspitePagine {
public:
    virtual ~OspitePagine() = default;
    virtual void quandoPannelloSiChiude(VoceIndice pannello) = 0;
};

}  // namespace velto
