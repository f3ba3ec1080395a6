#pragma once
// The inventory the calculation benchmarks work on: the built example's area (which passes
// the program's own validation, so the real Calculate command runs on it) with N plots of
// four piece rows each, 20 diameters and lengths a row, the species those of the example's
// pieces. About 1.7 KB a plot: some 170 MB at 100,000 plots.
// Also a small RAII layer over SQLite's C API for building it and for floors.
#include "inventory/Connection.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QSqlDriver>
#include <QString>
#include <QStringList>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <utility>
#include <sqlite3.h>

namespace bench {

[[noreturn]] inline void fail(const QString &message)
{
    std::fprintf(stderr, "benchmark: %s\n", qPrintable(message));
    std::exit(1);
}

class Db {
public:
    explicit Db(const QString &path) : m_owned(true)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            fail(QStringLiteral("cannot open %1").arg(path));
    }
    // The SQLite handle of an open connection, which stays the connection's.
    explicit Db(const brn::Connection &connection)
    {
        const QVariant handle = connection.database().driver()->handle();
        if (qstrcmp(handle.typeName(), "sqlite3*") != 0 || !(m_db = *static_cast<sqlite3 *const *>(handle.constData())))
            fail(QStringLiteral("the connection has no SQLite handle"));
    }
    ~Db()
    {
        if (m_owned)
            sqlite3_close_v2(m_db);
    }
    Db(const Db &) = delete;
    Db &operator=(const Db &) = delete;

    void exec(const char *sql)
    {
        char *error = nullptr;
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) != SQLITE_OK)
            fail(QString::fromUtf8(error ? error : "sqlite error"));
    }
    sqlite3 *handle() const { return m_db; }

private:
    sqlite3 *m_db = nullptr;
    bool m_owned = false;
};

class Stmt {
public:
    Stmt(const Db &db, const QString &sql)
    {
        if (sqlite3_prepare_v2(db.handle(), sql.toUtf8().constData(), -1, &m_stmt, nullptr) != SQLITE_OK)
            fail(QString::fromUtf8(sqlite3_errmsg(db.handle())) + QStringLiteral(": ") + sql);
    }
    ~Stmt() { sqlite3_finalize(m_stmt); }
    Stmt(const Stmt &) = delete;
    Stmt &operator=(const Stmt &) = delete;

    void bind(int i, double v) { sqlite3_bind_double(m_stmt, i, v); }
    void bind(int i, sqlite3_int64 v) { sqlite3_bind_int64(m_stmt, i, v); }
    void bind(int i, const QByteArray &v) { sqlite3_bind_text(m_stmt, i, v.constData(), int(v.size()), SQLITE_TRANSIENT); }
    bool step()
    {
        const int rc = sqlite3_step(m_stmt);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            fail(QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_stmt))));
        return rc == SQLITE_ROW;
    }
    void run()
    {
        step();
        sqlite3_reset(m_stmt);
    }
    void reset() { sqlite3_reset(m_stmt); }
    double real(int column) const { return sqlite3_column_double(m_stmt, column); }
    sqlite3_int64 integer(int column) const { return sqlite3_column_int64(m_stmt, column); }
    QByteArray text(int column) const
    {
        return QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column)),
                          sqlite3_column_bytes(m_stmt, column));
    }

private:
    sqlite3_stmt *m_stmt = nullptr;
};

constexpr int PieceRowsPerPlot = 4;
constexpr int PieceSlots = 20;

inline QString numbered(const char *pattern, int first, int last, const char *separator = ",")
{
    QStringList names;
    for (int i = first; i <= last; ++i)
        names << QString::fromLatin1(pattern).arg(i);
    return names.join(QLatin1String(separator));
}

// A user's change of every plot's slope, which changes every stored result: a timed
// calculation after it writes as a first calculation does (one that stores the values
// already there writes no page). `round` picks the slopes; the same round gives the same.
inline constexpr const char *ChangeSlopesSql = "UPDATE Plot SET TrnsSlope = (PlotNumber * 7 + ?) % 60";

inline void changeSlopes(const brn::Connection &inventory, int round)
{
    inventory.exec(QString::fromLatin1(ChangeSlopesSql), {round});
}

inline void changeSlopes(const Db &db, int round)
{
    Stmt change(db, QString::fromLatin1(ChangeSlopesSql));
    change.bind(1, sqlite3_int64(round));
    change.run();
}

// The example at `example` copied to `path` with its plots and pieces replaced by `plots`
// plots of four piece rows each; needles retained at 50 %, so the needle loading is
// calculated too.
inline void buildCalcInventory(const QString &example, const QString &path, int plots)
{
    QFile::remove(path);
    if (!QFile::copy(example, path))
        fail(QStringLiteral("cannot copy %1 to %2").arg(example, path));
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    Db db(path);
    QList<std::pair<QByteArray, QByteArray>> species;   // text, code
    {
        Stmt query(db, QStringLiteral("SELECT DISTINCT species, SpeciesCode FROM Material3Plus ORDER BY SpeciesCode"));
        while (query.step())
            species.append({query.text(0), query.text(1)});
    }
    if (species.isEmpty())
        fail(QStringLiteral("%1 has no pieces to take species from").arg(example));
    db.exec("PRAGMA synchronous = OFF");
    db.exec("BEGIN");
    db.exec("DELETE FROM Material3Plus");
    db.exec("DELETE FROM Plot");
    db.exec("UPDATE InventoryArea SET NeedlesRetainedPercent = 50");
    Stmt plot(db, QStringLiteral("INSERT INTO Plot (PlotNumber, TrnsSlope, FuelBedDepth1, FuelBedDepth2, FuelBedDepth3, "
                                 "DuffDepth1, DuffDepth2, ParticleCount0_25, ParticleCount25_1, ParticleCount1_3, "
                                 "HerbTonsPerAcre, woodyTonsPerAcre) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"));
    Stmt piece(db, QStringLiteral("INSERT INTO Material3Plus (PlotID, species, SpeciesCode, %1, %2) VALUES (?,?,?,%3)")
                       .arg(numbered("Dia%1", 1, PieceSlots), numbered("Len%1", 1, PieceSlots),
                            QStringList(2 * PieceSlots, QStringLiteral("?")).join(u',')));
    std::mt19937 random(42);
    auto uniform = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
    auto tenths = [](double v) { return std::round(v * 10) / 10; };
    for (int p = 1; p <= plots; ++p) {
        plot.bind(1, sqlite3_int64(p));
        plot.bind(2, std::round(uniform(0, 60)));
        for (int i = 3; i <= 7; ++i)
            plot.bind(i, tenths(uniform(0, 8)));
        for (int i = 8; i <= 10; ++i)
            plot.bind(i, std::round(uniform(0, 60)));
        plot.bind(11, tenths(uniform(0, 1)));
        plot.bind(12, tenths(uniform(0, 2)));
        plot.run();
        const sqlite3_int64 plotId = sqlite3_last_insert_rowid(db.handle());
        for (int r = 0; r < PieceRowsPerPlot; ++r) {
            const auto &[text, code] = species[(p + r) % species.size()];
            piece.bind(1, plotId);
            piece.bind(2, text);
            piece.bind(3, code);
            for (int s = 1; s <= PieceSlots; ++s) {
                piece.bind(3 + s, tenths(uniform(4, 30)));
                piece.bind(3 + PieceSlots + s, tenths(uniform(1, 40)));
            }
            piece.run();
        }
    }
    db.exec("COMMIT");
}

}
