#pragma once
// The depth a harness tour imposes on the checks it starts. While it lives,
// the stored grade the check is given reads as that depth; the check's own
// reading comes back when it goes. Main thread only.
#include <functional>
#include <optional>
#include <string>

#include "motore/Controlli/MotoreControlli.h"

namespace velto {

class GradoImposto {
public:
    GradoImposto(MotoreControlli& m, GradoControllo grado);
    ~GradoImposto();
    GradoImposto(const GradoImposto&) = delete;
    GradoImposto& operator=(const GradoImposto&) = delete;

private:
    MotoreControlli& m_;
    std::function<std::optional<std::string>()> prima_;
};

}  // namespace velto
