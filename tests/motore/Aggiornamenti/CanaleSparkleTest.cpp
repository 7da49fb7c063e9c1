// Versions compared as whole numbers, and the appcast feed read and chosen from.
#include "motore/Aggiornamenti/CanaleSparkle.h"

#include <gtest/gtest.h>

#include "motore/Aggiornamenti/Versioni.h"
#include "piattaforma/LimitiLettura.h"

namespace velto {
namespace {

using CanaleSparkle::Voce;

TEST(Versioni, NumeriENovita) {
    using N = std::vector<std::uint64_t>;
    // Runs of digits become the components and everything between them separates, so in the next
    // case "2.1 (456)" yields the bracketed build as a third component.
    EXPECT_EQ(numeriVersione("1.2.3"), (N{1, 2, 3}));
    EXPECT_EQ(numeriVersione("2.1 (456)"), (N{2, 1, 456}));
    // A letter splits runs just as a dot does, so "1.0b5" becomes 1, 0, 5 and not 1, 05 or 1, 0.
    EXPECT_EQ(numeriVersione("1.0b5"), (N{1, 0, 5}));
    EXPECT_EQ(numeriVersione("v10"), (N{10}));
    // Repeated, leading and trailing dots add no component: an empty run is skipped, not read as
    // zero.
    EXPECT_EQ(numeriVersione("..3..4."), (N{3, 4}));
    EXPECT_EQ(numeriVersione(""), N{});
    EXPECT_EQ(numeriVersione("\xC2\xBD"), N{}) << "½ is a number that is not written with ASCII digits";
    // The run is the ASCII 1 together with the two-byte digit after it. The 1 is not salvaged on
    // its own, so the result is empty and not {1}.
    EXPECT_EQ(numeriVersione("1\xD9\xA3"), N{}) << "an Arabic-Indic digit spoils its whole run";
    // The first run has twenty digits, above the largest 64-bit value of 18446744073709551615. It
    // is left out, not clamped or wrapped, and the 1 after the dot moves up to first place.
    EXPECT_EQ(numeriVersione("99999999999999999999.1"), (N{1})) << "too large for 64 bits";
    EXPECT_EQ(numeriVersione("1:2.3-4\xff"), (N{1, 2, 3, 4})) << "invalid bytes only separate";
    struct Caso {
        std::string a, b;
        bool piuNuova;
    };
    // Components compare as numbers, so 10 beats 9. "2.0" and "2.0.0" are tested both ways round
    // and neither is newer, because missing components count as zero; for the same reason "0" is
    // not newer than an empty version while "1" is. Letters carry no number, so "1.0a" and "2.0
    // beta" equal the bare version.
    for (const auto& c : std::vector<Caso>{{"1.10", "1.9", true}, {"1.9", "1.10", false}, {"2.0", "2.0.0", false},
                                           {"2.0.0", "2.0", false}, {"2", "1.9.9", true}, {"2.0 beta", "2.0", false},
                                           {"", "1", false}, {"1", "", true}, {"0", "", false}, {"10.0", "9.9", true},
                                           {"1.0a", "1.0", false}})
        EXPECT_EQ(piuNuova(c.a, c.b), c.piuNuova) << c.a << " / " << c.b;
}

std::string feed(const std::string& voci) {
    // The channel carries its own title and link ahead of the items. The first item of VociDalFeed
    // expects no notes, so a link found outside an item must not end up in an entry.
    return "<?xml version=\"1.0\"?>\n<rss xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\">"
           "<channel><title>App</title><link>https://esempio.it/fuori</link>" +
           voci + "</channel></rss>";
}

TEST(CanaleSparkle, VociDalFeed) {
    // Five items go in. The fourth has a short version but no machine version, which is why four
    // entries come out and v[3] is the fifth item.
    const auto v = CanaleSparkle::leggi(feed(
        "<item><enclosure sparkle:version=\"200\" sparkle:shortVersionString=\"2.0\" url=\"x\"/></item>"
        "<item><enclosure sparkle:version=\"200\"/><sparkle:version>210</sparkle:version></item>"
        "<item><sparkle:version> 220 </sparkle:version><enclosure sparkle:version=\"200\"/>"
        "<sparkle:shortVersionString>2.2 finale</sparkle:shortVersionString><sparkle:channel></sparkle:channel>"
        "<link>http://esempio.it/note</link><sparkle:releaseNotesLink>https://esempio.it/2.2</sparkle:releaseNotesLink>"
        "<sparkle:fullReleaseNotesLink>https://esempio.it/tutte</sparkle:fullReleaseNotesLink></item>"
        "<item><sparkle:shortVersionString>3.0</sparkle:shortVersionString></item>"
        "<item><sparkle:version><![CDATA[300]]></sparkle:version><sparkle:channel>beta</sparkle:channel>"
        "<sparkle:version>301</sparkle:version><sparkle:minimumSystemVersion>15.0</sparkle:minimumSystemVersion></item>"));
    ASSERT_EQ(v.size(), 4u) << "an item with no machine version is dropped";
    // The values of a Voce run: machine version, short version, channel, minimum system, notes.
    // Here both versions come from the enclosure's attributes.
    EXPECT_EQ(v[0], (Voce{"200", "2.0", {}, {}, {}}));
    EXPECT_EQ(v[1].versione, "210") << "the element overwrites the attribute";
    // The element wins over the attribute even when the enclosure comes after it, and the spaces
    // around 220 are trimmed. An empty channel element counts as no channel. Of the three links,
    // the release notes one is kept, ahead of the plain link and the full notes.
    EXPECT_EQ(v[2], (Voce{"220", "2.2 finale", {}, {}, "https://esempio.it/2.2"}));
    // CDATA text is read like plain text, and a repeated element replaces the earlier value, so
    // 300 gives way to 301.
    EXPECT_EQ(v[3], (Voce{"301", {}, "beta", "15.0", {}}));
}

TEST(CanaleSparkle, FeedGuastiEnormiOConEntita) {
    EXPECT_TRUE(CanaleSparkle::leggi("").empty());
    EXPECT_TRUE(CanaleSparkle::leggi("non è XML").empty());
    // The sparkle prefix is not declared in this feed, yet the first item must still be read. The
    // parse error comes at the mismatched closing tag, before the second item closes.
    const auto rotto = CanaleSparkle::leggi(
        "<rss><channel><item><sparkle:version>1</sparkle:version></item><item><sparkle:version>2</sbagliato>"
        "</item></channel></rss>");
    ASSERT_EQ(rotto.size(), 1u) << "the item cut off by the error is lost";
    EXPECT_EQ(rotto[0].versione, "1");
    // The text ends inside a closing tag. Version 6 has been seen by then, but its item never
    // closes, so it yields no entry.
    const auto troncato = CanaleSparkle::leggi(
        "<rss><channel><item><sparkle:version>5</sparkle:version></item><item><sparkle:version>6</sparkle:ver");
    ASSERT_EQ(troncato.size(), 1u);
    // An external entity is never fetched nor expanded.
    const auto entita = CanaleSparkle::leggi(
        "<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
        "<rss><channel><item><sparkle:version>&x;7</sparkle:version></item></channel></rss>");
    // Whether the item is kept or dropped is left open; what matters is that no text of the named
    // file shows up in a version.
    for (const auto& v : entita) EXPECT_EQ(v.versione.find("root:"), std::string::npos);
    std::string molte;
    for (int i = 0; i < 20000; ++i) molte += "<item><sparkle:version>" + std::to_string(i) + "</sparkle:version></item>";
    const auto tante = CanaleSparkle::leggi(feed(molte));
    ASSERT_EQ(tante.size(), 20000u);
    // With an empty build the installed "1" is what gets compared. The items have no short
    // version, so the machine version of the highest one, 19999, is returned.
    EXPECT_EQ(CanaleSparkle::sceltaDalCanale(tante, "14.5.0", "1", "")->first, "19999");
}

// An item at the feed's top, then elements nested `livelli` deep (the rss and
// channel elements count), then an item inside the deepest one.
std::string feedAnnidato(std::size_t livelli) {
    std::string s = "<rss><channel><item><sparkle:version>1</sparkle:version></item>";
    // rss and channel are levels 1 and 2, so the loop starts at 2 and the innermost x sits at
    // level `livelli`. The inner item is then at livelli + 1 and its version element at livelli +
    // 2, which is why the test below subtracts 2 to land exactly on the limit.
    for (std::size_t i = 2; i < livelli; ++i) s += "<x>";
    s += "<item><sparkle:version>2</sparkle:version></item>";
    for (std::size_t i = 2; i < livelli; ++i) s += "</x>";
    return s + "</channel></rss>";
}

TEST(CanaleSparkle, AnnidamentoLimitato) {
    // The deepest element is the version inside the inner item: at the limit it reads.
    EXPECT_EQ(CanaleSparkle::leggi(feedAnnidato(annidamentoMassimo - 2)).size(), 2u);
    // One level more puts the inner version element at annidamentoMassimo + 1. The item completed
    // before that point is kept.
    const auto oltre = CanaleSparkle::leggi(feedAnnidato(annidamentoMassimo - 1));
    ASSERT_EQ(oltre.size(), 1u) << "past the limit the feed stops there, as at a syntax error";
    EXPECT_EQ(oltre[0].versione, "1");
    // About 90 KB of 30,000 nested elements: read to the limit, no recursion down to the bottom.
    std::string profondo = "<rss><channel><item><sparkle:version>3</sparkle:version></item>";
    for (int i = 0; i < 30000; ++i) profondo += "<a>";
    // The elements are still open here; below, the same text is closed properly. Both must give
    // the one item at the top, so the outcome does not hang on the feed being well formed.
    EXPECT_EQ(CanaleSparkle::leggi(profondo).size(), 1u);
    for (int i = 0; i < 30000; ++i) profondo += "</a>";
    EXPECT_EQ(CanaleSparkle::leggi(profondo + "</channel></rss>").size(), 1u);
}

TEST(CanaleSparkle, SceltaDellaVersione) {
    // The two entries with version 120 differ in short version and notes, so the checks can tell
    // which one was picked.
    const std::vector<Voce> voci{{"100", "1.0", {}, {}, "https://n/100"},
                                 {"120", "1.2", {}, {}, "https://n/120a"},
                                 {"120", "1.2 bis", {}, {}, "https://n/120b"},
                                 {"130", "1.3", "beta", {}, {}},
                                 {"140", "1.4", {}, "15.0", {}},
                                 {"125", {}, {}, "14.5", {}}};
    using Scelta = std::pair<std::string, std::optional<std::string>>;
    // 140 needs system 15.0 and 130 is on a channel, which leaves 125 as the highest. Its minimum
    // of 14.5 is met by 14.5.0, since the two compare as equal.
    EXPECT_EQ(CanaleSparkle::sceltaDalCanale(voci, "14.5.0", "1.1", "110"), (Scelta{"125", std::nullopt}))
        << "beta and the item for a newer system are skipped; no short version shows the machine one";
    // On 14.4.0 the 125 entry drops out as well, and the two 120 entries are the best left.
    EXPECT_EQ(CanaleSparkle::sceltaDalCanale(voci, "14.4.0", "1.1", "110"), (Scelta{"1.2", "https://n/120a"}))
        << "of equal versions the first stays";
    EXPECT_EQ(CanaleSparkle::sceltaDalCanale(voci, "14.4.0", "1.2", "120"), (Scelta{"1.2", "https://n/120a"}))
        << "not newer: the installed version with the item's notes";
    // Nothing is newer and there is no installed short version to show, so the number 120 is
    // returned, not the item's "1.2".
    EXPECT_EQ(CanaleSparkle::sceltaDalCanale(voci, "14.4.0", "", "120"), (Scelta{"120", "https://n/120a"}));
    EXPECT_EQ(CanaleSparkle::sceltaDalCanale(voci, "14.4.0", "1.1", ""), (Scelta{"1.2", "https://n/120a"}))
        << "without a build the short version is compared";
    // With no eligible item the answer is empty. That differs from "nothing newer", which still
    // returns a version and its notes.
    EXPECT_EQ(CanaleSparkle::sceltaDalCanale({{"9", {}, "beta", {}, {}}}, "14.5.0", "1", "1"), std::nullopt);
}

}  // namespace
}  // namespace velto
