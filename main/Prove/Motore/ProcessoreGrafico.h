#pragma once
// How busy the graphics processor is, as its kernel driver tells it.
#include <filesystem>
#include <optional>

namespace velto {

// The busy share in percent of the first graphics card (by number) whose DRM
// driver publishes one ("device/gpu_busy_percent" under /sys/class/drm/cardN);
// nothing where no driver does (most drivers other than amdgpu, virtual machines).
std::optional<double> usoProcessoreGrafico(const std::filesystem::path& sys = "/sys");

}  // namespace velto
