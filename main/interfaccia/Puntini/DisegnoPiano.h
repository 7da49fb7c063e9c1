#pragma once
// Replays a dot plan with a painter: one anti-aliased circle per fill.
#include <QPointF>

#include <vector>

#include "motore/Puntini/PianoPuntini.h"

class QPainter;

namespace velto {

void disegnaPiano(QPainter& p, const std::vector<Riempimento>& piano, QPointF origine = {});

}  // namespace velto
