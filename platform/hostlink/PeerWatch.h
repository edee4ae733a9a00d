#pragma once
// The bus's NameOwnerChanged signal, heard on the loop's thread: one subscription for every name, made
// while the host link starts, so that a host's first call waits for no watch to be set up.
#include <QObject>
#include <QString>

#include <functional>

class THostPeerWatch : public QObject {
    Q_OBJECT
public:
    // Left: told of each name that leaves the bus (its new owner is empty).
    explicit THostPeerWatch(std::function<void(const QString& Name)> Left) : FLeft(std::move(Left)) {}

public slots:
    void NameOwnerChanged(const QString& Name, const QString& OldOwner, const QString& NewOwner) {
        if (!OldOwner.isEmpty() && NewOwner.isEmpty() && FLeft) FLeft(Name);
    }

private:
    std::function<void(const QString&)> FLeft;
};
