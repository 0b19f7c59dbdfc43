#pragma once

#include <QList>
#include <QString>

#include <optional>

// DestinationProvider's search while the backend cannot be reached, so that the offline copy written
// by the real cache writer stands in. Runs in this process, against this process's preferences: the
// caller points XDG_CONFIG_HOME at a fresh folder and KOLAVIA_API_URL at a closed port first.
class OfflineSearchBench
{
public:
    struct Figure
    {
        QString query;
        qsizetype matches = 0;
        double medianMs = 0;
    };

    // Writes an offline copy of `count` places made from the seed catalogue's (each seed place again
    // under a numbered id and name); an error text when that fails.
    static std::optional<QString> writeCopy(const QString& seedFile, int count);
    // One figure per query; an error text when a search did not answer from the copy.
    static std::optional<QString> run(QList<Figure>& figures);
};
