#pragma once
// Settings of their own for every test that holds one, so that no run sees
// another's (前回の値, the chosen language, the panel's place).

#include <QSettings>
#include <QTemporaryDir>

namespace morvant::testing {

class SettingsSandbox {
public:
    SettingsSandbox() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
        QSettings().clear();
    }

private:
    QTemporaryDir dir_;
};

}  // namespace morvant::testing
