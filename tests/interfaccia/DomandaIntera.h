#pragma once
// Whether a confirmation's question, the words its button is described by,
// is shown whole as well as heard: every text that shows a part of it is
// drawn with all its words, none cut with "…" nor by a view around it.
#include <QWidget>

#include <string>

namespace velto::prova {

// Empty when the question `tasto` is described by shows whole in `radice`;
// else what is missing, for the test's message.
std::string domandaNonIntera(QWidget& radice, const QWidget& tasto);

}  // namespace velto::prova
