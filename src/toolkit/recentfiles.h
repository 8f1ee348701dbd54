// The files a user opened or saved last, newest first, remembered between starts.
#pragma once

#include <QString>
#include <QStringList>

namespace toolkit {

class RecentFiles {
public:
    static constexpr int kKept = 8;

    // The list kept under the settings key.
    explicit RecentFiles(QString settingsKey);

    QStringList paths() const;
    // The file first, once; the oldest beyond kKept go.
    void add(const QString& path);
    void remove(const QString& path);

private:
    void store(const QStringList& paths);

    QString key_;
};

}  // namespace toolkit
