// SPDX-License-Identifier: GPL-3.0-or-later
// What the co_await check must find (the lines marked "finding") and what it must leave alone.
QCoro::Task<> shapes(Client* client, bool flag, QString a, QString b) {
  co_await client->send({a, b});  // finding
  co_await [a] { co_return a; }();  // finding
  co_await client->send(flag ? QString(a) : QString(b));  // finding
  const QString reply = co_await client->fetch(QStringList{a,  // finding
                                                           b});
  if (co_await client->ready([&client, a]() { return a; })) {  // finding
  }
  // Plain temporaries and named values are fine, and so are braces inside a string.
  const auto count = co_await client->fetch(QString::number(3));
  QStringList pair{a, b};
  co_await client->send(std::move(pair));
  co_await client->send(QStringLiteral("{not a list}"));
}
