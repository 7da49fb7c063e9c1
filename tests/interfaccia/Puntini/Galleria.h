#pragma once
// Every view of the dot kit, built with fixed inputs, to draw offscreen in
// light and dark: the gallery test probes the pictures, the tool writes them.
#include <QImage>
#include <QString>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <vector>

#include "motore/Puntini/Colore.h"

namespace velto::prova {

inline constexpr int margineGalleria = 12;
inline constexpr qreal scalaGalleria = 2;

struct VoceGalleria {
    QString nome;
    std::function<QWidget*()> crea;
    int larghezza = 0;  // 0: the view's own size
    int attesaMs = 0;   // time for the view's own animations to settle
};

std::vector<VoceGalleria> vociGalleria();
// The text, number and button views, the round buttons, the shared views,
// the brand mark and the welcome (part of `vociGalleria`).
std::vector<VoceGalleria> vociGalleriaKit();

// The view on its background, `margineGalleria` points around it, at `scala`.
// The view is placed at (margin, margin) in points.
QImage fotografa(QWidget* vista, Schema schema, int larghezza = 0, qreal scala = scalaGalleria, int attesaMs = 0);

// Writes "<nome>-chiaro.png" and "<nome>-scuro.png" of every view; returns the files.
std::vector<std::filesystem::path> scriviGalleria(const std::filesystem::path& cartella);

}  // namespace velto::prova
