#pragma once
// Waiting on a real display for what it shows: screenshots until one meets a condition.
#include "XvfbSupport.h"

#include <QElapsedTimer>

#include <functional>

// Screenshots until Condition holds for one, for at most Ms; the last one either way.
inline QByteArray ShotWhen(const TXvfbSession& S, const std::function<bool(const TXwdImage&)>& Condition, int Ms = 15000) {
    QElapsedTimer Clock;
    Clock.start();
    QByteArray Shot;
    do {
        Shot = S.Shot();
        TXwdImage I;
        if (I.Read(Shot) && Condition(I)) break;
    } while (Clock.elapsed() < Ms);
    return Shot;
}
