#include "interfaccia/PrivacyVista/ElementiPagina.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

#include "interfaccia/Puntini/Carattere.h"

namespace velto {
namespace {

class Puntino final : public QWidget {
public:
    explicit Puntino(QColor c) : colore_(c) { setFixedSize(7, 7); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(colore_);
        p.drawEllipse(rect());
    }

private:
    QColor colore_;
};

}  // namespace

QLabel* testoPagina(const QString& testo, const QString& peso, double punti, const QColor& colore, bool aCapo) {
    auto* l = new QLabel(testo);
    l->setFont(carattere(peso, punti));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, colore);
    l->setPalette(pal);
    l->setWordWrap(aCapo);
    l->setTextFormat(Qt::PlainText);
    return l;
}

Cliccabile::Cliccabile(std::function<void()> azione, QWidget* genitore) : QWidget(genitore), azione_(std::move(azione)) {
    setCursor(Qt::PointingHandCursor);
}

void Cliccabile::mousePressEvent(QMouseEvent* e) { e->accept(); }

void Cliccabile::mouseReleaseEvent(QMouseEvent* e) {
    if (isEnabled() && rect().contains(e->position().toPoint()) && azione_) azione_();
}

void scartaContenuto(QWidget*& contenuto) {
    if (!contenuto) return;
    contenuto->hide();
    contenuto->setParent(nullptr);
    contenuto->deleteLater();
    contenuto = nullptr;
}

void attenua(QWidget* w, double opacita) {
    auto* effetto = new QGraphicsOpacityEffect(w);
    effetto->setOpacity(opacita);
    w->setGraphicsEffect(effetto);
}

QWidget* rigaPuntinoPagina(const QString& testo, const QColor& colorePunto, const QColor& coloreTesto,
                        const QString& peso, double punti) {
    auto* riga = new QWidget;
    auto* l = new QHBoxLayout(riga);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(9);
    l->addWidget(new Puntino(colorePunto), 0, Qt::AlignVCenter);
    l->addWidget(testoPagina(testo, peso, punti, coloreTesto), 1);
    return riga;
}

}  // namespace velto
