// The answer items' lines, apart from the rest of the conversation: the host client (ard-host) is built
// from this file and the other few of the wire it needs, without the platform library.
#include "platform/hostlink/HostLink.h"

QByteArray JoinHostLines(const QList<QByteArray>& Lines) {
    QByteArray R;
    for (const QByteArray& L : Lines) R += L + "\r\n";
    return R;
}

QList<QByteArray> SplitHostLines(const QByteArray& Text) {
    QList<QByteArray> R;
    qsizetype Start = 0;
    for (qsizetype I = 0; I < Text.size(); ++I) {
        if (Text[I] != '\r' && Text[I] != '\n') continue;
        R.push_back(Text.mid(Start, I - Start));
        if (Text[I] == '\r' && I + 1 < Text.size() && Text[I + 1] == '\n') ++I;
        Start = I + 1;
    }
    if (Start < Text.size()) R.push_back(Text.mid(Start));
    return R;
}
