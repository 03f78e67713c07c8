#pragma once

#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>

#include <functional>

// A small HTTP/1.1 server on the loopback interface that stands in for the weather and
// place-name services: it logs every request and answers as the test says, including the faults
// of a real network (errors, silence, cut-off and oversized bodies).
class WeatherServer : public QObject {
public:
    struct Request {
        QUrl url;                             // path and query
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QString item(const QString& name) const { return QUrlQuery(url).queryItemValue(name); }
    };
    struct Response {
        int status = 200;
        QByteArray body;
        // More than the body's size announces a body that is then cut off.
        qint64 announcedLength = -1;
        // Never answers.
        bool silent = false;
        // Leaves the connection open for the next request, as real services do.
        bool keepAlive = false;
    };
    static Response silence() {
        Response response;
        response.silent = true;
        return response;
    }

    WeatherServer() {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                ++m_openConnections;
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
                connect(socket, &QTcpSocket::disconnected, this, [this] { --m_openConnections; });
            }
        });
        m_server.listen(QHostAddress::LocalHost);
    }

    QUrl base() const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()));
    }
    // Requests whose path starts with `path`.
    QList<Request> requests(const QString& path) const {
        QList<Request> matching;
        for (const Request& request : log) {
            if (request.url.path().startsWith(path))
                matching.append(request);
        }
        return matching;
    }

    // Connections the clients have not closed yet.
    int openConnections() const { return m_openConnections; }

    QList<Request> log;
    std::function<Response(const Request&)> respond = [](const Request&) { return Response{}; };

private:
    void read(QTcpSocket* socket) {
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        buffer.clear();
        Request request;
        request.url = QUrl(QString::fromLatin1(lines.first().split(' ').value(1)));
        for (qsizetype index = 1; index < lines.size(); ++index) {
            const QByteArray line = lines[index].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                request.headers.insert(line.left(colon).toLower(), line.mid(colon + 1).trimmed());
        }
        log.append(request);
        const Response response = respond(request);
        if (response.silent)
            return;
        const qint64 length =
            response.announcedLength >= 0 ? response.announcedLength : response.body.size();
        socket->write("HTTP/1.1 " + QByteArray::number(response.status) +
                      " Answer\r\nContent-Type: application/json\r\nContent-Length: " +
                      QByteArray::number(length) +
                      (response.keepAlive ? "\r\n\r\n" : "\r\nConnection: close\r\n\r\n") +
                      response.body);
        if (!response.keepAlive)
            socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QMap<QTcpSocket*, QByteArray> m_buffers;
    int m_openConnections = 0;
};
