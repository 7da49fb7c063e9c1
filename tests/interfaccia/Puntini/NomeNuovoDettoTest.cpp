// A rename goes on the accessibility bus with the new name in it: what a
// screen reader presents for the control that holds the keyboard is that
// name, never a reference to the control (which it cannot speak).
#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusVariant>

#include "interfaccia/Puntini/NomeNuovoDetto.h"

namespace velto {
namespace {

TEST(NomeNuovoDetto, LEventoPortaIlNomeNuovoELApplicazione) {
    const QVariantList a = argomentiNomeNuovo(QStringLiteral("Chiudi: Sicurezza"), QStringLiteral(":1.42"));
    ASSERT_EQ(a.size(), 5);
    EXPECT_EQ(a[0].toString(), QStringLiteral("accessible-name"));
    EXPECT_EQ(a[1].toInt(), 0);
    EXPECT_EQ(a[2].toInt(), 0);
    // The event's data is the name as text: a screen reader speaks it as it comes.
    const QVariant dato = a[3].value<QDBusVariant>().variant();
    EXPECT_EQ(dato.metaType(), QMetaType::fromType<QString>());
    EXPECT_EQ(dato.toString(), QStringLiteral("Chiudi: Sicurezza"));
    // The application answering for it, as AT-SPI's events name it: its bus name and its root.
    ASSERT_TRUE(a[4].canConvert<QDBusArgument>());
    EXPECT_EQ(a[4].value<QDBusArgument>().currentSignature(), QStringLiteral("(so)"));
}

}  // namespace
}  // namespace velto
