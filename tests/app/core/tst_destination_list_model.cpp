// The list model behind every list of places: replace() moves only the rows that changed, so a view
// keeps its scroll position and the delegates of the rows that stayed.
#include "CoreTest.h"

#include "models/DestinationListModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {

// "a" is a place named "a"; "b'" is the place "b" under another name.
Destination place(const QString& code)
{
    Destination destination;
    destination.id = code.left(1);
    destination.name = code;
    return destination;
}

// Keeps the order and any repeats of the codes, so {"a", "b", "b'"} yields two records with id
// "b", which the "repeated id" row relies on.
QList<Destination> places(const QStringList& codes)
{
    QList<Destination> list;
    for (const QString& code : codes)
        list.append(place(code));
    return list;
}

// What the model told its views, one line per signal.
class ModelEvents
{
public:
    // Each connection uses m_context as its context, so the lambdas, which capture this, are
    // disconnected once this object is destroyed, even if the model lives on.
    explicit ModelEvents(DestinationListModel& model)
    {
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, &m_context,
                         [this](const QModelIndex&, int first, int last) { add("insert", first, last); });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, &m_context,
                         [this](const QModelIndex&, int first, int last) { add("remove", first, last); });
        // Only the first and last rows of the changed range are logged; columns and roles are
        // ignored.
        QObject::connect(&model, &QAbstractItemModel::dataChanged, &m_context,
                         [this](const QModelIndex& from, const QModelIndex& to) { add("change", from.row(), to.row()); });
        QObject::connect(&model, &QAbstractItemModel::modelReset, &m_context,
                         [this] { m_lines.append(QStringLiteral("reset")); });
    }

    QStringList lines() const { return m_lines; }

private:
    // Writes one line such as "insert 1-1" or "remove 0-2", which the data rows compare as text.
    void add(const char* what, int first, int last)
    {
        m_lines.append(QStringLiteral("%1 %2-%3").arg(QLatin1String(what)).arg(first).arg(last));
    }

    QObject m_context;
    QStringList m_lines;
};

}   // namespace

class TestDestinationListModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Rows are matched by id. When the ids kept keep their order, replace() sends only removes,
    // inserts and changes. When the order changes, no id is shared, or an id repeats, it sends a
    // single reset. In "removed, added and changed", the removes go bottom-up (c at 2, then a at
    // 0, leaving b d) so lower indices stay valid; then x is inserted at 0, b at 1 is changed, and
    // y is inserted at 3.
    void replaceChangesOnlyTheRowsThatDiffer_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("same list") << QStringList{"a", "b", "c"} << QStringList{"a", "b", "c"} << QStringList{};
        QTest::newRow("first places") << QStringList{} << QStringList{"a", "b"} << QStringList{"insert 0-1"};
        QTest::newRow("emptied") << QStringList{"a", "b", "c"} << QStringList{} << QStringList{"remove 0-2"};
        QTest::newRow("one left out") << QStringList{"a", "b", "c"} << QStringList{"a", "c"} << QStringList{"remove 1-1"};
        QTest::newRow("one added") << QStringList{"a", "b", "c"} << QStringList{"a", "x", "b", "c"}
                                   << QStringList{"insert 1-1"};
        QTest::newRow("added at both ends") << QStringList{"b"} << QStringList{"a", "b", "c", "d"}
                                            << QStringList{"insert 0-0", "insert 2-3"};
        QTest::newRow("one record changed") << QStringList{"a", "b", "c"} << QStringList{"a", "b'", "c"}
                                            << QStringList{"change 1-1"};
        QTest::newRow("removed, added and changed") << QStringList{"a", "b", "c", "d"}
                                                    << QStringList{"x", "b'", "d", "y"}
                                                    << QStringList{"remove 2-2", "remove 0-0", "insert 0-0",
                                                                   "change 1-1", "insert 3-3"};
        QTest::newRow("another order") << QStringList{"a", "b", "c"} << QStringList{"c", "b", "a"}
                                       << QStringList{"reset"};
        QTest::newRow("nothing in common") << QStringList{"a", "b"} << QStringList{"x", "y"} << QStringList{"reset"};
        QTest::newRow("repeated id") << QStringList{"a", "b"} << QStringList{"a", "b", "b'"} << QStringList{"reset"};
    }

    void replaceChangesOnlyTheRowsThatDiffer()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(QStringList, events);
        DestinationListModel model;
        // The tester watches every signal the model sends and turns any inconsistency between them
        // into a test failure, so the row counts in the events are checked too.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The first replace() comes before the recorder and the spy are attached, so only the
        // second replace() is logged and counted.
        model.replace(places(before));
        ModelEvents seen(model);
        QSignalSpy counts(&model, &DestinationListModel::countChanged);

        model.replace(places(after));
        QCOMPARE(seen.lines(), events);
        QCOMPARE(model.items(), places(after));
        // countChanged fires once when the size changes and not at all when it stays the same,
        // even when the list is reset, as in "another order".
        QCOMPARE(counts.count(), before.size() == after.size() ? 0 : 1);
        for (int row = 0; row < model.count(); ++row) {
            const QModelIndex index = model.index(row);
            QCOMPARE(model.data(index, DestinationListModel::NameRole).toString(), after[row]);
            // Both the name role and the whole record must match the new list, row by row,
            // whatever signals were sent.
            QCOMPARE(model.data(index, DestinationListModel::DestinationRole).value<Destination>(), place(after[row]));
        }
    }

    // A place changed elsewhere reaches the rows showing it, one dataChanged each, keeping the reasons
    // the row was recommended for; an equal record or an id the list lacks changes nothing.
    void updateChangesTheRowsOfThatPlaceOnly()
    {
        QList<Destination> shown = places({"a", "b", "c"});
        shown[1].reasons = QStringList{QStringLiteral("Populaire")};
        DestinationListModel model;
        model.replace(shown);
        ModelEvents seen(model);

        Destination renamed = place(QStringLiteral("b'"));
        model.update(renamed);
        model.update(renamed);
        model.update(place(QStringLiteral("x")));
        QCOMPARE(seen.lines(), QStringList{"change 1-1"});
        QCOMPARE(model.at(1).name, QStringLiteral("b'"));
        // The incoming record carries no reasons, yet the row keeps its own; only the other fields
        // are taken from the update.
        QCOMPARE(model.at(1).reasons, QStringList{"Populaire"});
    }

    // Roles are looked up by the names a delegate reads, not by their numbers.
    void rolesCarryTheFieldsCardsRead()
    {
        Destination cafe = place(QStringLiteral("c"));
        cafe.quartier = QStringLiteral("Bastos");
        cafe.tags = QStringList{QStringLiteral("wifi")};
        cafe.avgPriceFcfa = 2500;
        cafe.reasons = QStringList{QStringLiteral("Populaire")};
        DestinationListModel model;
        model.replace({cafe});
        const QHash<int, QByteArray> roles = model.roleNames();
        const QModelIndex row = model.index(0);
        QCOMPARE(model.data(row, roles.key("placeId")).toString(), QStringLiteral("c"));
        QCOMPARE(model.data(row, roles.key("quartier")).toString(), QStringLiteral("Bastos"));
        QCOMPARE(model.data(row, roles.key("tags")).toStringList(), QStringList{"wifi"});
        QCOMPARE(model.data(row, roles.key("avgPriceFcfa")).toInt(), 2500);
        QCOMPARE(model.data(row, roles.key("reasons")).toStringList(), QStringList{"Populaire"});
        QCOMPARE(model.data(row, roles.key("destination")).value<Destination>(), cafe);
        QCOMPARE(model.at(0), cafe);
        // Asking for a row past the end gives a default record instead of failing.
        QCOMPARE(model.at(1), Destination());
        // With one row, index(1) is invalid, and data() for it gives an invalid QVariant.
        QVERIFY(!model.data(model.index(1), roles.key("destination")).isValid());
    }
};

QTEST_GUILESS_MAIN(TestDestinationListModel)
#include "tst_destination_list_model.moc"
