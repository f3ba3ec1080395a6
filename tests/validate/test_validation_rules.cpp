/*
 * Checks the validation rules on plain values, with no database or window behind them. Short text
 * descriptions are turned into the inputs of CheckAreaInputs and number lists into the rows of
 * CheckPieceRow, and the returned messages are mostly compared as whole lists, so their order and
 * number count as well. Smaller tests cover which stored texts are numbers, the prefix of piece
 * messages, the joining of messages, and the agreement between the percent-left label and the
 * composition checks.
 */
#include "validate/ValidationRules.h"
#include "mainwin/InputRules.h"
#include "support/StoredNumber.h"
#include "support/VbConversions.h"

#include <QtTest>

using namespace brn;
using namespace brn::ValidationText;

namespace {

// A compact description of the parameter block: "a|b|c" lists fill the three or four boxes.
struct Block {
    // The defaults pass every check, so a test states just what it changes and any message must
    // come from that. Foliage is 50 here, which keeps the full set of composition checks active.
    InventoryKind type = InventoryKind::PlanarIntercept;
    QString tran = QStringLiteral("10|10|20|50");
    QString needles = QStringLiteral("50");
    QString species = QStringLiteral("Douglas-fir||");
    QString percents = QStringLiteral("100|0|0");
    QString dbhs = QStringLiteral("10|0|0");
    QString breaks = QStringLiteral("6|9|20");
};

// Takes the number of boxes from the array. Parts beyond it are ignored and boxes without a part
// become empty, so "10|10|20|" leaves the fourth transect empty.
template <size_t N>
void fill(std::array<QString, N> &boxes, const QString &list)
{
    const QStringList parts = list.split(u'|');
    for (size_t i = 0; i < N; ++i)
        boxes[i] = int(i) < parts.size() ? parts[int(i)] : QString();
}

AreaInputs inputsOf(const Block &b)
{
    AreaInputs in;
    in.inventoryType = b.type;
    fill(in.tranLen, b.tran);
    in.needles = b.needles;
    // The names go into spPercent and the numbers into percent; the two fields are easily swapped.
    fill(in.spPercent, b.species);
    fill(in.percent, b.percents);
    fill(in.dbh, b.dbhs);
    fill(in.lrgeWdyBp, b.breaks);
    // Must follow the filling of the percents, from which it is computed. It holds what is left of
    // 100 as a text: 60, 30 and 20 give -10.
    in.percentMixed = percentYetToAllocate(in.percent[0], in.percent[1], in.percent[2]);
    return in;
}

// The species is inserted as given, blanks included, because the messages show it untrimmed.
QString dbh(const QString &species) { return QStringLiteral("- DBH for Species: ") + species + QStringLiteral(" must be greater than 0"); }
QString pct(const QString &species) { return QStringLiteral("- Percent for Species: ") + species + QStringLiteral(" must be greater than 0"); }

// Builds a row from pairs of slot and value. Slots count from 1 to 20 as in the messages, the
// arrays from 0, hence the minus one; a slot outside that range would write past the array. Slots
// not named keep the value PieceRow starts with.
PieceRow piece(const QVariant &species, std::initializer_list<std::pair<int, double>> dias,
               std::initializer_list<std::pair<int, double>> lens = {})
{
    PieceRow row;
    row.plotId = 1;
    row.species = species;
    for (auto [slot, v] : dias)
        row.dia[slot - 1] = v;
    for (auto [slot, v] : lens)
        row.len[slot - 1] = v;
    return row;
}

}

Q_DECLARE_METATYPE(AreaInputs)
Q_DECLARE_METATYPE(PieceRow)

class TestValidationRules : public QObject {
    Q_OBJECT
private slots:
    void areaChecks_data()
    {
        QTest::addColumn<AreaInputs>("inputs");
        QTest::addColumn<QStringList>("expected");
        // Stays unchanged throughout: each case below alters a copy, so no case depends on the one
        // before it.
        Block b;

        QTest::newRow("complete planar intercept") << inputsOf(b) << QStringList();
        {
            Block p;
            p.type = InventoryKind::PhotoSeries;
            p.tran = QStringLiteral("0|0|0|0");
            p.needles = QStringLiteral("0");
            p.species = QStringLiteral("||");
            // Falling breaks, zero transects and an empty composition together would give several
            // messages for a planar-intercept inventory with foliage.
            p.breaks = QStringLiteral("20|9|6");
            QTest::newRow("photo series, no foliage: no transect, break or composition check") << inputsOf(p) << QStringList();
        }
        {
            Block p = b;
            // A text without a leading number reads as 0, so "abc" is reported like a zero length,
            // once for all four boxes.
            p.tran = QStringLiteral("10|abc|20|50");
            QTest::newRow("a transect box reading 0") << inputsOf(p) << QStringList{TransectZero};
            p.tran = QStringLiteral("10|10|20|");
            QTest::newRow("the 3.1+ transect empty") << inputsOf(p) << QStringList{TransectZero};
            // Reading skips the leading blank and stops at the first letter, giving 10. Whether
            // the whole text is a number is not judged by this check.
            p.tran = QStringLiteral(" 10ft|10|20|5");
            QTest::newRow("leading number counts") << inputsOf(p) << QStringList();
        }
        {
            Block p = b;
            // 60 + 50 makes 110. Species 1 is missing and no diameter is given, yet with foliage 0
            // just the excess over 100 is listed.
            p.needles = QStringLiteral("0");
            p.species = QStringLiteral("|Pine|Fir");
            p.percents = QStringLiteral("60|50|0");
            p.dbhs = QStringLiteral("0|0|0");
            QTest::newRow("foliage 0 silences the composition but a total over 100")
                << inputsOf(p) << QStringList{CompositionOver100};
            // The total is now 100, so nothing remains to be said, although the gap and the zero
            // diameters are still there.
            p.percents = QStringLiteral("0|50|50");
            QTest::newRow("foliage 0 silences the composition of 100") << inputsOf(p) << QStringList();
        }
        {
            // The calculation weighs the species by these percents whatever the foliage.
            Block p = b;
            p.species = QStringLiteral("A|B|C");
            // -10 + 100 + 10 is exactly 100, so the checks of the total find nothing and the
            // negative value has to be caught box by box.
            p.percents = QStringLiteral("-10|100|10");
            p.dbhs = QStringLiteral("5|5|5");
            QTest::newRow("a negative percent in a composition of 100")
                << inputsOf(p) << QStringList{CompositionPercentRange(1)};
            p.needles = QStringLiteral("0");
            QTest::newRow("a negative percent without foliage") << inputsOf(p) << QStringList{CompositionPercentRange(1)};
            // 0 + 150 - 50 also makes 100. Both offending boxes are named, by their positions 2
            // and 3.
            p.percents = QStringLiteral("0|150|-50");
            QTest::newRow("a percent over 100 without foliage")
                << inputsOf(p) << QStringList{CompositionPercentRange(2), CompositionPercentRange(3)};
            // The range includes both its ends. With foliage 0, the species standing at 0 percent
            // are not reported either.
            p.percents = QStringLiteral("0|100|0");
            QTest::newRow("0 and 100 are percents a box holds") << inputsOf(p) << QStringList();
        }
        {
            Block p = b;
            p.dbhs = QStringLiteral("0|0|0");
            QTest::newRow("one species at 100 without a diameter") << inputsOf(p) << QStringList{dbh(QStringLiteral("Douglas-fir"))};
        }
        {
            Block p = b;
            p.species = QStringLiteral("A|B|C");
            // The total of 110 gives two messages: with foliage above zero it is wrong for not
            // being 100, and at any foliage for exceeding it.
            p.percents = QStringLiteral("60|30|20");
            p.dbhs = QStringLiteral("5|5|5");
            QTest::newRow("three species over 100") << inputsOf(p) << QStringList{CompositionNot100, CompositionOver100};
        }
        {
            Block p = b;
            // Species 2 without species 1 is a gap, and its diameter is 0, but neither is
            // reported: those checks need foliage above zero. The total and the percent of each
            // named species are checked for any foliage other than 0.
            p.needles = QStringLiteral("-10");
            p.species = QStringLiteral("|Y|");
            p.percents = QStringLiteral("0|0|0");
            p.dbhs = QStringLiteral("0|0|0");
            QTest::newRow("negative foliage runs only the percent checks")
                << inputsOf(p) << QStringList{CompositionNot100, pct(QStringLiteral("Y"))};
        }
        {
            Block p = b;
            p.species = QStringLiteral("A|B|C");
            // 60 + 40 makes 100 without species 3, so the total is right and C is reported for its
            // own 0 percent.
            p.percents = QStringLiteral("60|40|0");
            p.dbhs = QStringLiteral("5|5|5");
            QTest::newRow("species 3 judged by its own percent") << inputsOf(p) << QStringList{pct(QStringLiteral("C"))};
        }
        {
            // The species have to be filled from the first box on. Percent and diameter of species
            // 2 are in order, so the gap is the sole message.
            Block p = b;
            p.species = QStringLiteral("|B|");
            p.percents = QStringLiteral("0|100|0");
            p.dbhs = QStringLiteral("0|5|0");
            QTest::newRow("gap: species 2 without species 1") << inputsOf(p) << QStringList{CompositionGap};
            p.species = QStringLiteral("A||C");
            p.percents = QStringLiteral("50|0|50");
            p.dbhs = QStringLiteral("5|0|5");
            QTest::newRow("gap: species 1 and 3 without 2") << inputsOf(p) << QStringList{CompositionGap};
            // A blank name counts as no species, so its 0 percent and 0 diameter pass and no gap
            // arises.
            p.species = QStringLiteral("A|B| ");
            p.percents = QStringLiteral("50|50|0");
            p.dbhs = QStringLiteral("5|5|0");
            QTest::newRow("no gap: species 1 and 2, a blank 3") << inputsOf(p) << QStringList();
        }
        {
            Block p = b;
            // Names made of blanks choose nothing. With percents of 0 the total is reported as
            // well, before the message about the missing species.
            p.species = QStringLiteral("   | |");
            p.percents = QStringLiteral("0|0|0");
            QTest::newRow("blank species lists count as empty")
                << inputsOf(p) << QStringList{CompositionNot100, NoCompositionSpecies};
        }
        {
            Block p = b;
            // The list entry for no species is a text like any other, so the rules have to
            // recognise it and treat it as an empty box.
            p.species = QStringLiteral("<No Species>|<No Species>|<No Species>");
            p.percents = QStringLiteral("0|0|0");
            QTest::newRow("the no-species entry chooses nothing")
                << inputsOf(p) << QStringList{CompositionNot100, NoCompositionSpecies};
        }
        {
            Block p = b;
            // The blanks around the name must not keep it from counting as a species, and they
            // reappear in the messages. The diameter message precedes the percent message.
            p.species = QStringLiteral(" Pine  ||");
            p.dbhs = QStringLiteral("0|0|0");
            p.percents = QStringLiteral("0|0|0");
            QTest::newRow("messages show the species text untrimmed")
                << inputsOf(p) << QStringList{CompositionNot100, dbh(QStringLiteral(" Pine  ")), pct(QStringLiteral(" Pine  "))};
        }
        // Equal neighbours pass, also three zeros: the breaks must not fall, but they need not
        // rise.
        for (const char *breaks : {"6|9|20", "6|6|6", "0|0|0"}) {
            Block p = b;
            p.breaks = QString::fromLatin1(breaks);
            QTest::addRow("breaks %s pass", breaks) << inputsOf(p) << QStringList();
        }
        // A single step down is enough: 9 to 0, 6 to 0 or 9 to 6. Each list gives one message,
        // however many steps fall.
        for (const char *breaks : {"6|9|0", "6|0|0", "9|6|20"}) {
            Block p = b;
            p.breaks = QString::fromLatin1(breaks);
            QTest::addRow("breaks %s fail", breaks) << inputsOf(p) << QStringList{BreaksNotIncreasing};
        }
        {
            AreaInputs in = inputsOf(b);
            // Null and a blank mean that no code is stored, which is allowed, and leading zeros do
            // no harm.
            in.storedSpeciesCode = {QVariant(QStringLiteral("005")), QVariant(), QVariant(QStringLiteral(" "))};
            QTest::newRow("stored codes: a number, Null and a blank are fine") << in << QStringList();
            // "x1" fails although it contains a digit, as it does not begin with a number. The
            // array index is one less than the species number in the message.
            in.storedSpeciesCode = {QVariant(5), QVariant(QStringLiteral("x1")), QVariant(QStringLiteral("Pine"))};
            QTest::newRow("stored codes without a number")
                << in << QStringList{QStringLiteral("- Missing Species Number for Species 2"),
                                     QStringLiteral("- Missing Species Number for Species 3")};
        }
        {
            // The percents add up to 110, so both messages about the total appear, with the gap
            // between them. B and C have percents above 0 and are therefore listed for their
            // diameters alone.
            Block p = b;
            p.tran = QStringLiteral("0|10|20|50");
            p.species = QStringLiteral("|B|C");
            p.percents = QStringLiteral("0|90|20");
            p.dbhs = QStringLiteral("0|0|0");
            p.breaks = QStringLiteral("9|6|20");
            AreaInputs in = inputsOf(p);
            in.storedSpeciesCode[0] = QStringLiteral("?");
            QTest::newRow("every check at once, in order")
                << in << QStringList{QStringLiteral("- Missing Species Number for Species 1"), TransectZero, CompositionNot100,
                                     CompositionGap, CompositionOver100, dbh(QStringLiteral("B")), dbh(QStringLiteral("C")),
                                     BreaksNotIncreasing};
        }
        {
            // Foliage is still 50 and the percent still 100, so the one thing wrong is that no
            // species is chosen. The kind of inventory does not switch the composition checks off.
            Block p = b;
            p.type = InventoryKind::PhotoSeries;
            p.species = QStringLiteral("||");
            QTest::newRow("photo series still checks the composition")
                << inputsOf(p) << QStringList{NoCompositionSpecies};
        }
    }
    void areaChecks()
    {
        QFETCH(AreaInputs, inputs);
        QFETCH(QStringList, expected);
        QCOMPARE(CheckAreaInputs(inputs), expected);
    }

    // The composition weighs the fine fuels whatever the foliage: past 100 percent it would
    // weigh them with a negative share of a species nobody entered (60 / 30 / 50 leaves -40).
    void compositionOver100AtAnyFoliage_data()
    {
        QTest::addColumn<QString>("needles");
        QTest::addColumn<QString>("percents");
        QTest::addColumn<bool>("over100");
        // Runs the same four totals at every kind of foliage text, the empty one included. 60 30
        // 50 makes 140 and 60 30 10.5 makes 100.5, both over; 100 exactly and 90 are not.
        for (const char *needles : {"0", "", "50", "100", "-10"}) {
            QTest::addRow("foliage '%s', 60 30 50", needles) << QString::fromLatin1(needles) << "60|30|50" << true;
            QTest::addRow("foliage '%s', 60 30 10.5", needles) << QString::fromLatin1(needles) << "60|30|10.5" << true;
            QTest::addRow("foliage '%s', 60 30 10", needles) << QString::fromLatin1(needles) << "60|30|10" << false;
            QTest::addRow("foliage '%s', 60 30 0", needles) << QString::fromLatin1(needles) << "60|30|0" << false;
        }
    }
    void compositionOver100AtAnyFoliage()
    {
        QFETCH(QString, needles);
        QFETCH(QString, percents);
        QFETCH(bool, over100);
        Block b;
        b.needles = needles;
        b.species = QStringLiteral("Douglas-fir|White fir|Ponderosa pine");
        b.percents = percents;
        b.dbhs = QStringLiteral("10|10|10");
        const QStringList messages = CheckAreaInputs(inputsOf(b));
        // Other messages may stand beside it, for instance that 90 is not 100, so just this one is
        // counted. It must appear once and not twice.
        QCOMPARE(messages.count(CompositionOver100), over100 ? 1 : 0);
    }

    // A stored text is a number when it is one whole C-locale number, blanks around it
    // allowed; the validation names every other text, and the save keeps it as it is.
    void whatHoldsNoNumber_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("holdsNoNumber");
        // A sign, an exponent, and a point with no digit before or after it all belong to a whole
        // number.
        for (const char *number : {"12", " 12.5 ", "1e3", "+5", "-0.5", ".5", "6."})
            QTest::addRow("number '%s'", number) << QVariant(QString::fromLatin1(number)) << false;
        // An empty or blank text means nothing was entered and is not reported, just like Null.
        for (const char *empty : {"", "   ", "\t"})
            QTest::addRow("empty '%s'", empty) << QVariant(QString::fromLatin1(empty)) << false;
        QTest::newRow("Null") << QVariant() << false;
        QTest::newRow("a real") << QVariant(3.5) << false;
        QTest::newRow("a whole number") << QVariant(qlonglong(4)) << false;
        // The comma is no decimal sign in the C locale, so "1,5" is refused. "1e999" is written
        // like a number but exceeds the range of a double, and "inf", "nan" and "0x10" are refused
        // although some number parsers accept them.
        for (const char *text : {"steep", "forty", "12 in", "1,5", "1.000,5", "0x10", "inf", "nan", "1e999", "12.5.1", "- 5"})
            QTest::addRow("text '%s'", text) << QVariant(QString::fromLatin1(text)) << true;
    }
    void whatHoldsNoNumber()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, holdsNoNumber);
        QCOMPARE(HoldsNoNumber(stored), holdsNoNumber);
    }

    void pieceChecks_data()
    {
        QTest::addColumn<PieceRow>("row");
        QTest::addColumn<bool>("lengths");
        QTest::addColumn<QStringList>("expected");
        const QString p = QStringLiteral("P");
        // A species without a single diameter is an error whatever the lengths setting. Two blanks
        // still count as a species here, while Null and an empty text do not, which differs from
        // the composition boxes.
        QTest::newRow("species without diameters") << piece(QStringLiteral("DF  "), {}) << false << QStringList{p + " - No Diameters Entered"};
        QTest::newRow("two-blank species without diameters") << piece(QStringLiteral("  "), {}) << false << QStringList{p + " - No Diameters Entered"};
        QTest::newRow("Null species without diameters") << piece(QVariant(), {}) << false << QStringList();
        QTest::newRow("empty species without diameters") << piece(QString(""), {}) << false << QStringList();
        // 0 stands for a slot not used, so it escapes the lower limit, and 4 itself is allowed.
        QTest::newRow("diameters 0 and 4 pass") << piece(QStringLiteral("DF"), {{1, 4.0}, {3, 0.0}}) << false << QStringList();
        // A negative diameter is not 0, so it counts as entered and falls under the lower limit.
        // Slot 20 shows that the last slot is reached.
        QTest::newRow("diameter 3 in slot 2, -1 in slot 20")
            << piece(QStringLiteral("DF"), {{1, 8.0}, {2, 3.0}, {20, -1.0}}) << false
            << QStringList{p + " - Diameter less than 4 inches for Diameter 2", p + " - Diameter less than 4 inches for Diameter 20"};
        QTest::newRow("lengths ignored when not entered")
            << piece(QStringLiteral("DF"), {{5, 8.0}}, {{7, 12.0}}) << false << QStringList();
        // Diameter and length are matched slot by slot: 8 in slot 5 and 12 in slot 7 do not make a
        // pair.
        QTest::newRow("missing length and missing diameter")
            << piece(QStringLiteral("DF"), {{5, 8.0}}, {{7, 12.0}}) << true
            << QStringList{p + " - Missing Length for Diameter 5", p + " - Missing Diameter for Length 7"};
        // The piece itself is complete, so the species is the only thing missing, and it is
        // reported at the slot where the piece stands.
        QTest::newRow("no species, a piece in slot 3")
            << piece(QVariant(), {{3, 12.0}}, {{3, 20.0}}) << true << QStringList{p + " - Missing Species for Diameter 3"};
        // The length alone shows that something was entered, so both the species and the diameter
        // are missing. With lengths not entered, as in the next row, it is not looked at.
        QTest::newRow("no species, a length alone")
            << piece(QString(""), {}, {{2, 20.0}}) << true
            << QStringList{p + " - Missing Species for Length 2", p + " - Missing Diameter for Length 2"};
        QTest::newRow("no species, a length alone, lengths not entered") << piece(QVariant(), {}, {{2, 20.0}}) << false << QStringList();
        // Slot 2 is listed before slot 1: the messages about diameters come first, and a length
        // without a diameter follows after them. The 0 in slot 1 is the same as no diameter.
        QTest::newRow("order within a row")
            << piece(QStringLiteral("DF"), {{2, 3.0}, {1, 0.0}}, {{1, 5.0}}) << true
            << QStringList{p + " - Diameter less than 4 inches for Diameter 2", p + " - Missing Length for Diameter 2",
                           p + " - Missing Diameter for Length 1"};
    }
    void pieceChecks()
    {
        QFETCH(PieceRow, row);
        QFETCH(bool, lengths);
        QFETCH(QStringList, expected);
        QCOMPARE(CheckPieceRow(row, QStringLiteral("P"), lengths), expected);
    }

    void piecePrefix_data()
    {
        QTest::addColumn<QVariant>("plotNumber");
        QTest::addColumn<QVariant>("species");
        QTest::addColumn<QString>("expected");
        // A number without a fraction is shown without a decimal point, so 3.0 becomes "3", while
        // 12.5 keeps its fraction. Trailing blanks of the species are kept.
        QTest::newRow("whole number stored as real") << QVariant(3.0) << QVariant(QStringLiteral("Douglas-fir  "))
                                                     << "Plot: 3, 3.1\" + Material for Species: Douglas-fir  ";
        QTest::newRow("fractional plot number") << QVariant(12.5) << QVariant(QStringLiteral("  ")) << "Plot: 12.5, 3.1\" + Material for Species:   ";
        QTest::newRow("Null species") << QVariant(7) << QVariant() << "Plot: 7, 3.1\" + Material for Species: ";
    }
    void piecePrefix()
    {
        QFETCH(QVariant, plotNumber);
        QFETCH(QVariant, species);
        QFETCH(QString, expected);
        QCOMPARE(PieceMessagePrefix(plotNumber, species), expected);
    }

    void listEndsEveryMessageWithCarriageReturn()
    {
        // Equal messages are not merged, and the last one is terminated like the others. An empty
        // list gives an empty text, without a lone carriage return.
        QCOMPARE(JoinMessages({QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("b")}), QStringLiteral("a\ra\rb\r"));
        QCOMPARE(JoinMessages({}), QString());
    }

    // One computation for the percent-left label and the validation: decimal percents that
    // make 100 pass, and the label shows exactly what the validation judges.
    void decimalCompositionLabelAndValidationAgree_data()
    {
        QTest::addColumn<QString>("percents");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("not100");
        QTest::addColumn<bool>("over100");
        // Decimal percents mostly have no exact double, so plain subtraction from 100 can leave a
        // tiny remainder. These rows demand a label of exactly "0" and no message.
        QTest::newRow("33.3 33.3 33.4") << "33.3|33.3|33.4" << "0" << false << false;
        QTest::newRow("0.2 0.4 99.4") << "0.2|0.4|99.4" << "0" << false << false;
        QTest::newRow("0.1 0.2 99.7") << "0.1|0.2|99.7" << "0" << false << false;
        QTest::newRow("12.7 45.1 42.2") << "12.7|45.1|42.2" << "0" << false << false;
        QTest::newRow("33.3 three times") << "33.3|33.3|33.3" << "0.1" << true << false;
        // 60.1 + 40 passes 100 by a tenth, so the remainder is negative and both messages are due.
        QTest::newRow("60.1 40") << "60.1|40|0" << "-0.1" << true << true;
        // The rounding must not go too far: a shortfall of one millionth still shows in the label
        // and is still an error.
        QTest::newRow("a millionth short") << "99.999999|0|0" << "1e-06" << true << false;
    }
    void decimalCompositionLabelAndValidationAgree()
    {
        QFETCH(QString, percents);
        QFETCH(QString, label);
        QFETCH(bool, not100);
        QFETCH(bool, over100);
        Block b;
        b.species = QStringLiteral("Douglas-fir|White fir|Ponderosa pine");
        b.percents = percents;
        b.dbhs = QStringLiteral("10|10|10");
        const AreaInputs in = inputsOf(b);
        QCOMPARE(in.percentMixed, label);
        // Computes the label once more from the numbers read out of the boxes. It has to match the
        // text in percentMixed, or the screen and the validation would tell the user different
        // things.
        QCOMPARE(PercentLeftText(vb::Val(in.percent[0]), vb::Val(in.percent[1]), vb::Val(in.percent[2])), label);
        const QStringList messages = CheckAreaInputs(in);
        QCOMPARE(messages.contains(CompositionNot100), not100);
        QCOMPARE(messages.contains(CompositionOver100), over100);
    }
};

// No widget is created in these tests, so an application object without a GUI is enough and they
// run without a display.
QTEST_GUILESS_MAIN(TestValidationRules)
#include "test_validation_rules.moc"
