#include "interfaccia/Puntini/TestoQt.h"

#include "piattaforma/Testo.h"

namespace velto {

QString testoQt(std::string_view testo) {
    const std::string visibile = conByteVisibili(testo);
    return QString::fromUtf8(visibile.data(), static_cast<qsizetype>(visibile.size()));
}

}  // namespace velto
