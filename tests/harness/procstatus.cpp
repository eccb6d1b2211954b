// SPDX-License-Identifier: GPL-3.0-or-later
#include "procstatus.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace ProcStatus {

qint64 kb(const char* field, qint64 pid)
{
    // A pid of 0 reads this process's own file.
    QFile status(pid ? QStringLiteral("/proc/%1/status").arg(pid)
                     : QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // A line such as "VmRSS:    1234 kB" yields 1234: the field name is cut off, the spaces
    // collapsed and the first token taken. A missing file or field gives -1.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).simplified().split(' ').value(0).toLongLong();
    return -1;
}

} // namespace ProcStatus
