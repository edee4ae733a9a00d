/*
 * Reads integers from settings text and replaces files through QSaveFile.
 */
#include "ConfigFiles.h"

#include <QSaveFile>

#include <climits>

bool ParseSettingsInteger(String S, int32_t& Value) {
    S = S.trimmed();
    int Base = 10;
    if (S.size() > 2 && S[0] == QLatin1Char('0') && (S[1] == QLatin1Char('x') || S[1] == QLatin1Char('X'))) {
        S = S.mid(2);
        Base = 16;
    } else if (S.size() > 1 && S[0] == QLatin1Char('$')) {
        S = S.mid(1);
        Base = 16;
    }
    bool Ok = false;
    const qlonglong V = S.toLongLong(&Ok, Base);
    if (!Ok) return false;
    // Hexadecimal input is a 32-bit pattern, so "$FFFFFFFF" gives -1, while decimal 4294967295
    // fails the range check below.
    if (Base == 16 && V >= 0 && V <= 0xFFFFFFFFll) {
        Value = int32_t(uint32_t(V));
        return true;
    }
    if (V < INT32_MIN || V > INT32_MAX) return false;
    Value = int32_t(V);
    return true;
}

bool WriteFileSafely(const String& FileName, const QByteArray& Bytes) {
    QSaveFile F(FileName);
    // Only commit replaces the target, so a failed open or short write leaves it untouched.
    return F.open(QIODevice::WriteOnly) && F.write(Bytes) == Bytes.size() && F.commit();
}
