// The secrets of a PostgreSQL address, found by the address's structure:
// masked wherever an address is shown, taken out where one is saved, and
// never searched for as text in a message. No server is needed: a
// connection that fails shows what its message makes of the address.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "connectors/OpenConnection.h"
#include "connectors/PgAddress.h"
#include "platform/Error.h"

#ifdef TROVEL_HAVE_POSTGRESQL
#include <libpq-fe.h>
#endif

namespace trovel {
namespace {

constexpr const char* kNotShown = "(dirección no mostrada: contiene una contraseña)";

struct Case {
  const char* address;
  const char* masked;
  std::optional<std::string> without;  // nullopt: the secrets cannot be told apart
};

void Check(const Case& k) {
  EXPECT_EQ(PgAddress::Masked(k.address), k.masked) << k.address;
  EXPECT_EQ(PgAddress::WithoutSecrets(k.address), k.without) << k.address;
}

TEST(PgAddressSecretsTest, KeywordStrings) {
  const Case cases[] = {
      {"host=h password=secret dbname=d", "host=h password=**** dbname=d", "host=h dbname=d"},
      {"  host = h  password = 'se cr\\'et' dbname=d", "  host = h  password = **** dbname=d", "host = h dbname=d"},
      {"host=h sslpassword=clave password=p", "host=h sslpassword=**** password=****", "host=h"},
      // A password that is also the user's name, or one letter of the text.
      {"user=ana password=ana host=h", "user=ana password=**** host=h", "user=ana host=h"},
      {"host=a user=a password=a", "host=a user=a password=****", "host=a user=a"},
      {"password=a\\ b host=h", "password=**** host=h", "host=h"},
      {"password='' host=h", "password=**** host=h", "host=h"},
      {"host=h password=", "host=h password=****", "host=h"},
      {"PassWord=x host=h", "PassWord=**** host=h", "host=h"},
      // A secret keyword's name as a value is no secret.
      {"host=/tmp dbname=password user=sslpassword", "host=/tmp dbname=password user=sslpassword",
       "host=/tmp dbname=password user=sslpassword"},
      // Broken: a quote left open, a keyword without "=".
      {"host=h password='secret", kNotShown, std::nullopt},
      {"host=h password=secret dbname=d x", kNotShown, std::nullopt},
      {"host=h 'sslpassword=x", kNotShown, std::nullopt},
      {"host=h dbname", "host=h dbname", "host=h dbname"},
      // SQLite addresses name no secret.
      {"sqlite:/data/clientes.db", "sqlite:/data/clientes.db", "sqlite:/data/clientes.db"},
      {":memory:", ":memory:", ":memory:"},
      {"C:\\datos\\clientes.db", "C:\\datos\\clientes.db", "C:\\datos\\clientes.db"},
  };
  for (const Case& k : cases) Check(k);
}

TEST(PgAddressSecretsTest, Uris) {
  const Case cases[] = {
      {"postgresql://ana:secret@db:5432/ventas?sslmode=require&password=secret",
       "postgresql://ana:****@db:5432/ventas?sslmode=require&password=****",
       "postgresql://ana@db:5432/ventas?sslmode=require"},
      {"postgresql://ana:a@db/ana", "postgresql://ana:****@db/ana", "postgresql://ana@db/ana"},
      {"postgresql://ana:ana@db", "postgresql://ana:****@db", "postgresql://ana@db"},
      {"postgresql://:secret@db/d", "postgresql://:****@db/d", "postgresql://db/d"},
      {"postgresql://ana:@db/d", "postgresql://ana:****@db/d", "postgresql://ana@db/d"},
      {"postgres://ana@db1,db2/ventas?target_session_attrs=prefer-standby",
       "postgres://ana@db1,db2/ventas?target_session_attrs=prefer-standby",
       "postgres://ana@db1,db2/ventas?target_session_attrs=prefer-standby"},
      {"postgresql://db/d?password=x&sslpassword=y", "postgresql://db/d?password=****&sslpassword=****",
       "postgresql://db/d"},
      {"postgresql://db/d?sslpassword=y&sslmode=require&password=x",
       "postgresql://db/d?sslpassword=****&sslmode=require&password=****", "postgresql://db/d?sslmode=require"},
      // libpq decodes a parameter's name.
      {"postgresql://db/d?pass%77ord=x", "postgresql://db/d?pass%77ord=****", "postgresql://db/d"},
      {"postgresql://[::1]:5432/d?password=x&user=u", "postgresql://[::1]:5432/d?password=****&user=u",
       "postgresql://[::1]:5432/d?user=u"},
      // The user part ends at the first "@" before any "/": a "?" before
      // it is part of the password.
      {"postgresql://ana:pa?ss@db/d", "postgresql://ana:****@db/d", "postgresql://ana@db/d"},
      {"postgresql://db/d?user=ana@corp&password=x", "postgresql://db/d?user=ana@corp&password=****",
       "postgresql://db/d?user=ana@corp"},
      // An "@" that libpq does not take as the end of the password.
      {"postgresql://ana:pa/ss@db/d", kNotShown, std::nullopt},
      {"postgresql://ana:p@ss@db/d", kNotShown, std::nullopt},
      // Another scheme is masked the same way.
      {"mysql://ana:secret@db/ventas", "mysql://ana:****@db/ventas", "mysql://ana@db/ventas"},
  };
  for (const Case& k : cases) Check(k);
}

#ifdef TROVEL_HAVE_POSTGRESQL
// Every keyword that libpq shows as "*" is a secret, in both forms.
TEST(PgAddressSecretsTest, EveryKeywordLibpqKeepsSecret) {
  PQconninfoOption* options = PQconndefaults();
  ASSERT_NE(options, nullptr);
  int secrets = 0;
  for (PQconninfoOption* o = options; o->keyword; ++o) {
    const std::string keyword = o->keyword;
    const bool secret = o->dispchar && o->dispchar[0] == '*';
    EXPECT_EQ(PgAddress::IsSecret(keyword), secret) << keyword;
    if (!secret) continue;
    ++secrets;
    Check({("host=h " + keyword + "=k9 dbname=d").c_str(), ("host=h " + keyword + "=**** dbname=d").c_str(),
           "host=h dbname=d"});
    Check({("postgresql://h/d?" + keyword + "=k9").c_str(), ("postgresql://h/d?" + keyword + "=****").c_str(),
           "postgresql://h/d"});
  }
  PQconninfoFree(options);
  EXPECT_GE(secrets, 2);  // password and sslpassword at least
}

// A connection's message says why in Spanish and libpq's words, and shows
// neither the address nor the socket it tried: no password, no path.
TEST(PgAddressSecretsTest, FailuresShowNeitherTheAddressNorItsSecrets) {
  const char* const failures[] = {
      "host=/nonexistent user=a password=a dbname=d",
      "host=/nonexistent user=ana password=ana dbname=d",
      "postgresql://ana:o@%2Fnonexistent/d?sslpassword=o",
      "host=no-such-host.invalid user=ana password=ana dbname=d",
  };
  // libpq would take part of this password for the port, and say so.
  const std::string unclear = "postgresql://ana:5s3/cr3t@%2Fnonexistent/d";
  try {
    OpenConnection(unclear);
    ADD_FAILURE() << unclear;
  } catch (const Error& e) {
    EXPECT_EQ(e.description().find("s3"), std::string::npos) << e.description();
    EXPECT_EQ(e.description(),
              "La dirección de la base de datos no es válida: la contraseña no se distingue del resto (en una URI, "
              "escriba \"@\", \"/\" y \"?\" del usuario y de la contraseña como %40, %2F y %3F)");
  }
  for (const char* address : failures) {
    std::shared_ptr<DataConnection> connection = OpenConnection(address);
    try {
      std::string sql = "select 1";
      bool flag = false;
      connection->OpenCursor(sql, flag);  // the first read finds no server
      ADD_FAILURE() << address;
    } catch (const Error& e) {
      const std::string said = e.description() + "\n" + connection->LastErrorText();
      EXPECT_EQ(e.description().rfind("No se pudo conectar con el servidor de la base de datos: ", 0), 0u) << said;
      for (const char* hidden : {"nonexistent", "PGSQL", "no-such-host", "password", "****"})
        EXPECT_EQ(said.find(hidden), std::string::npos) << hidden << " in " << said;
    }
  }
}
#endif

// A window title names the database by kind and name, never a secret nor
// where it lives.
TEST(DatabaseTitleTest, KindAndNameOnly) {
  const std::pair<const char*, const char*> cases[] = {
      {"sqlite:/srv/datos/ventas.db", "SQLite ventas.db"},
      {"clientes.db", "SQLite clientes.db"},
      {":memory:", "SQLite (en memoria)"},
      {"postgresql://ana:s3cr3t@db.example:5432/ventas?sslpassword=k", "PostgreSQL ventas"},
      {"host=/tmp/sock user=ana password=ana", "PostgreSQL ana"},
      {"host=db1,db2 dbname=compras user=lectura target_session_attrs=any", "PostgreSQL compras"},
      {"mysql://ana@db/ventas", ""},
  };
  for (const auto& [address, title] : cases) EXPECT_EQ(DatabaseTitle(address), title) << address;
}

}  // namespace
}  // namespace trovel
