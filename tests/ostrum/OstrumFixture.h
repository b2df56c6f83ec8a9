#pragma once
// A settings directory of its own and a way to run the sheet modally with a script that works
// its widgets and closes it.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "platform/ProfileFile.h"
#include "settings_dialog/COstrumApp.h"
#include "settings_dialog/CPropertySheet.h"
#include "settings_dialog/OstrumPlace.h"

class OstrumFixture {
  public:
    OstrumFixture() : place_(OstrumPlace::InDir(dir_.path())) {}

    const OstrumPlace& Place() const { return place_; }
    QString IniPath() const { return dir_.path() + QStringLiteral("/Tarvik.Ini"); }
    QString Dir() const { return dir_.path(); }

    void WriteIni(const QString& keys) {
        QFile f(IniPath());
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write((QStringLiteral("[Tarvik]\r\n") + keys).toUtf8());
    }
    QByteArray IniBytes() const {
        QFile f(IniPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The stored value; "<missing>" when the key is not there.
    QString Key(const QString& key) const {
        ProfileFile::ClearCache();
        return ProfileFile::Read(IniPath(), QStringLiteral("Tarvik"), key)
            .value_or(QStringLiteral("<missing>"));
    }

    // Runs the sheet; the script gets it on the first turn of the dialog's own loop. A script that
    // leaves it open cancels it.
    int Run(COstrumApp& app, const std::function<void(CPropertySheet&)>& script) {
        QTimer::singleShot(0, [&] {
            CPropertySheet* sheet = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* s = qobject_cast<CPropertySheet*>(w); s && s->isVisible()) sheet = s;
            if (!sheet) return;
            script(*sheet);
            if (sheet->isVisible()) sheet->reject();
        });
        return app.ShowDlg(QStringLiteral("Tarvik Filer - カスタマイズ"), place_);
    }
    int Run(const std::function<void(CPropertySheet&)>& script, bool newer = true) {
        COstrumApp app(newer);
        return Run(app, script);
    }

    static void Ok(CPropertySheet& s) { s.Buttons()->button(QDialogButtonBox::Ok)->click(); }
    static void Cancel(CPropertySheet& s) {
        s.Buttons()->button(QDialogButtonBox::Cancel)->click();
    }
    template <typename T>
    static T* Find(CPropertySheet& s, const char* name) {
        return s.findChild<T*>(QString::fromLatin1(name));
    }
    static void Open(CPropertySheet& s, int page) { s.Tabs()->setCurrentIndex(page); }

  private:
    QTemporaryDir dir_;
    OstrumPlace place_;
};
