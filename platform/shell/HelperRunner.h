#pragma once
// Runs the desktop's helper programs (database and cache tools, xdg-utils) from an argument
// vector, never through a shell. A helper that is not installed is not an error of ours: the
// caller decides whether to go on without it.
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class HelperRunner {
  public:
    virtual ~HelperRunner() = default;
    // The absolute path of an installed helper, empty when there is none.
    virtual QString Find(const QString& name) = 0;
    // Runs the helper to its end (with a time limit); returns its exit code, or -1 when it is
    // not installed, could not start, timed out or crashed.
    virtual int Run(const QString& name, const QStringList& arguments) = 0;
};

// The real runner: helpers are looked up on PATH and run with the given environment.
class ProcessHelperRunner : public HelperRunner {
  public:
    explicit ProcessHelperRunner(
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment(),
        int timeLimitMs = 30000);
    QString Find(const QString& name) override;
    int Run(const QString& name, const QStringList& arguments) override;

  private:
    QProcessEnvironment environment_;
    int timeLimitMs_;
};
