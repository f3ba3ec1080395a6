// Plays long random sequences of the user's commands on the real main window and holds,
// after every step, what the user relies on against the check's own record of what was
// typed and answered: the saved file holds every value entered and not cancelled, and
// nothing declined; each report prints the open inventory's class breaks, one row per
// species of the pieces entered, and numbers equal to the file's and a fresh calculation's.
// A failing sequence is shrunk to a short one and printed so that it can be replayed.
//
//   sequence_check                       the short run every build makes (fixed seeds)
//   sequence_check --seconds 120         random seeds from a printed first one, for a time
//   sequence_check --seed 7 --steps 200  one seed
//   sequence_check --replay "open ps-example;photo 1;..."
// --known a,b (or BRN_SEQUENCE_KNOWN_FAULTS) passes over the faults named: see README.md.
#include "SequenceRun.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTextStream>

using namespace seq;

namespace {

QTextStream out(stdout);

struct Options {
    QList<quint32> seeds{8, 12, 13};
    bool seedsGiven = false;
    int steps = 50;
    int seconds = 0;        // 0: the seeds given, each once
    QString replay;
    bool shrink = true;
    bool verbose = false;
    QSet<QString> known;
};

const QStringList KnownFaultNames{QStringLiteral("photo-cancel-typed"), QStringLiteral("duplicate-pending"),
                                  QStringLiteral("photo-mark"), QStringLiteral("species-blanks"),
                                  QStringLiteral("class-breaks")};

QSet<QString> knownFrom(const QString &list, bool &ok)
{
    QSet<QString> known;
    for (const QString &name : list.split(u',', Qt::SkipEmptyParts)) {
        if (!KnownFaultNames.contains(name.trimmed())) {
            out << "unknown fault name: " << name << " (known: " << KnownFaultNames.join(u',') << ")\n";
            ok = false;
        }
        known << name.trimmed();
    }
    return known;
}

RunOutcome playSteps(const QStringList &steps, const Options &options, bool verbose = false,
                     QMap<QString, int> *counts = nullptr)
{
    SequenceRun run(options.known, verbose);
    const RunOutcome outcome = run.play([&steps](int i, SequenceRun &) { return i < steps.size() ? steps[i] : QString(); });
    if (counts)
        *counts = run.counts();
    return outcome;
}

QString countsText(const QMap<QString, int> &counts)
{
    QStringList counted;
    for (auto it = counts.begin(); it != counts.end(); ++it)
        counted << QStringLiteral("%1 %2").arg(it.value()).arg(it.key());
    return counted.join(QStringLiteral(", "));
}

// Delta debugging: chunks, then single steps, are left out while the same check still fails,
// each try played from a fresh program folder.
QStringList shrink(QStringList steps, const QString &check, const Options &options)
{
    QElapsedTimer clock;
    clock.start();
    auto stillFails = [&](const QStringList &candidate) {
        const RunOutcome o = playSteps(candidate, options);
        return o.failed && o.firstCheck() == check;
    };
    int chunks = 2;
    while (steps.size() >= 2 && clock.elapsed() < 240000) {
        const int size = int((steps.size() + chunks - 1) / chunks);
        bool removed = false;
        for (int start = 0; start < steps.size() && clock.elapsed() < 240000; start += size) {
            QStringList candidate = steps;
            candidate.erase(candidate.begin() + start, candidate.begin() + std::min<int>(start + size, int(steps.size())));
            if (!candidate.isEmpty() && stillFails(candidate)) {
                steps = candidate;
                removed = true;
                break;
            }
        }
        if (removed) {
            chunks = std::max(chunks - 1, 2);
        } else {
            if (size == 1)
                break;
            chunks = std::min<int>(chunks * 2, int(steps.size()));
        }
    }
    // Each answer the steps give, shortened to what was asked.
    for (int i = 0; i < steps.size(); ++i) {
        const int at = int(steps[i].indexOf(QLatin1String(" @")));
        if (at < 0)
            continue;
        for (int keep = 1; keep < steps[i].size() - at - 2; ++keep) {
            QStringList candidate = steps;
            candidate[i] = steps[i].left(at + 2 + keep);
            if (stillFails(candidate)) {
                steps = candidate;
                break;
            }
        }
    }
    return steps;
}

void printFailure(const RunOutcome &outcome, const QString &origin)
{
    out << "FAILED " << origin << " at step " << outcome.failedStep + 1 << ": " << outcome.steps.value(outcome.failedStep)
        << '\n';
    for (const Finding &f : outcome.findings)
        out << "  [" << f.check << "] " << f.text << '\n';
}

void printSequence(const QStringList &steps)
{
    for (int i = 0; i < steps.size(); ++i)
        out << QStringLiteral("  %1. ").arg(i + 1, 2) << steps[i] << '\n';
    out << "replay: --replay \"" << steps.join(u';') << "\"\n";
}

int report(const RunOutcome &outcome, const QString &origin, const Options &options)
{
    printFailure(outcome, origin);
    QStringList played = outcome.steps.mid(0, outcome.failedStep + 1);
    if (options.shrink) {
        out << "shrinking " << played.size() << " steps..." << Qt::endl;
        played = shrink(played, outcome.firstCheck(), options);
        const RunOutcome again = playSteps(played, options);
        out << "shrunk to " << played.size() << " steps:\n";
        printSequence(played);
        if (again.failed)
            printFailure(again, QStringLiteral("the shrunk sequence"));
    } else {
        printSequence(played);
    }
    return 1;
}

}

// The offscreen platform's notes on every window shown say nothing about the program.
void quietPlatform(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    QTextStream(stderr) << message << '\n';
    if (type == QtFatalMsg)
        abort();
}

int main(int argc, char **argv)
{
    qInstallMessageHandler(quietPlatform);
    QApplication app(argc, argv);
    Options options;
    bool ok = true;
    options.known = knownFrom(qEnvironmentVariable("BRN_SEQUENCE_KNOWN_FAULTS"), ok);
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString a = args[i];
        const QString value = args.value(i + 1);
        if (a == QLatin1String("--seed")) {
            options.seeds = {value.toUInt()};
            options.seedsGiven = true;
            ++i;
        } else if (a == QLatin1String("--steps")) {
            options.steps = value.toInt();
            ++i;
        } else if (a == QLatin1String("--seconds")) {
            options.seconds = value.toInt();
            ++i;
        } else if (a == QLatin1String("--replay")) {
            options.replay = value;
            ++i;
        } else if (a == QLatin1String("--known")) {
            options.known = knownFrom(value, ok);
            ++i;
        } else if (a == QLatin1String("--no-shrink")) {
            options.shrink = false;
        } else if (a == QLatin1String("--verbose")) {
            options.verbose = true;
        } else {
            out << "usage: " << args[0]
                << " [--seed N] [--steps N] [--seconds S] [--replay \"step;step\"] [--known a,b] [--no-shrink] [--verbose]\n";
            return 2;
        }
    }
    if (!ok)
        return 2;
    if (!options.known.isEmpty()) {
        QStringList names(options.known.begin(), options.known.end());
        names.sort();
        out << "passing over the known faults: " << names.join(u',') << '\n';
    }

    if (!options.replay.isEmpty()) {
        QStringList steps;
        for (const QString &s : options.replay.split(u';', Qt::SkipEmptyParts))
            steps << s.trimmed();
        QMap<QString, int> counts;
        const RunOutcome outcome = playSteps(steps, options, options.verbose, &counts);
        if (outcome.failed)
            return report(outcome, QStringLiteral("the replayed sequence"), options);
        out << "replayed " << steps.size() << " steps (" << countsText(counts) << "): every check held\n";
        return 0;
    }

    QElapsedTimer clock;
    clock.start();
    // A bounded-time run starts from a printed seed, then takes the following ones.
    quint32 seed = options.seeds.first();
    if (options.seconds > 0 && !options.seedsGiven)
        seed = quint32(QDateTime::currentMSecsSinceEpoch() % 1000000);
    int runs = 0, stepsPlayed = 0;
    for (int index = 0;; ++index) {
        if (options.seconds > 0) {
            if (clock.elapsed() >= qint64(options.seconds) * 1000)
                break;
            if (index > 0)
                ++seed;
        } else {
            if (index >= options.seeds.size())
                break;
            seed = options.seeds[index];
        }
        out << "seed " << seed << Qt::endl;
        QRandomGenerator random(seed);
        SequenceRun run(options.known, options.verbose);
        const qint64 deadline = options.seconds > 0 ? qint64(options.seconds) * 1000 : -1;
        const RunOutcome outcome = run.play([&](int i, SequenceRun &r) {
            if (i >= options.steps || (deadline > 0 && clock.elapsed() >= deadline))
                return QString();
            return i == 0 ? SequenceRun::randomFirstStep(random) : r.randomStep(random);
        });
        ++runs;
        stepsPlayed += int(outcome.steps.size());
        out << "  " << outcome.steps.size() << " steps; " << countsText(run.counts()) << Qt::endl;
        if (outcome.failed)
            return report(outcome, QStringLiteral("seed %1").arg(seed), options);
    }
    out << runs << " sequences, " << stepsPlayed << " steps in " << clock.elapsed() / 1000 << " s: every check held\n";
    out << runs << " passed, 0 failed\n";
    return 0;
}
