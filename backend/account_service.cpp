/*
 * Carries out the account requests: signing in and out, reading, creating and changing a profile,
 * and recovering a password by a mailed code. Open builds the store pool, the code key and the
 * outbox before a service is handed out. The request methods check their input, borrow a store
 * from the pool and give it back before slow work such as hashing, then borrow again to write, so
 * what was read earlier may have changed by then. Session tokens and reset codes reach the store
 * only as digests. E-mails go out as jobs on `mail_`, and the limits on tries are counted in the
 * store.
 */
#include "backend/account_service.h"

#include <sodium.h>
#include <sys/stat.h>

#include <charconv>
#include <fstream>
#include <future>
#include <mutex>
#include <thread>

#include "backend/email_address.h"
#include "backend/postgres_store.h"
#include "backend/request_fields.h"
#include "backend/secret_digest.h"
#include "backend/sqlite_store.h"
#include "backend/store_error.h"
#include "backend/user_body.h"
#include "engine/log/log.h"
#include "engine/net/iso8601.h"

namespace backend {
namespace {

// Messages are shown to players as they are (the main menu shows the message of a failed
// user fetch), so they are upper-case Portuguese like every message of the game.
constexpr const char* kBadBody = "A REQUISIÇÃO É INVÁLIDA.";
constexpr const char* kBadEmail = "O E-MAIL É INVÁLIDO.";
// The limits are written out in this text and the next two, so they must change together with
// kMinPassword, kMaxPassword and the numbers in ValidName and ValidPhone.
constexpr const char* kBadPassword = "A SENHA DEVE TER ENTRE 6 E 256 CARACTERES.";
constexpr const char* kBadName = "O NOME É OBRIGATÓRIO E TEM NO MÁXIMO 100 CARACTERES.";
constexpr const char* kBadPhone = "O TELEFONE TEM NO MÁXIMO 32 CARACTERES.";
constexpr const char* kNoTerms = "É PRECISO ACEITAR OS TERMOS DE USO.";
// One text for an unknown account and for a wrong password, so the answer does not tell which of
// them it was.
constexpr const char* kBadSignIn = "USUÁRIO OU SENHA INVÁLIDOS.";
constexpr const char* kNoSession = "SUA SESSÃO EXPIROU. ENTRE NOVAMENTE.";
constexpr const char* kNotYours = "VOCÊ SÓ PODE ALTERAR O SEU PRÓPRIO PERFIL.";
constexpr const char* kBadCode = "CÓDIGO INCORRETO OU EXPIRADO.";
constexpr const char* kEmailTaken = "ESTE E-MAIL JÁ ESTÁ EM USO.";
constexpr const char* kTooMany = "MUITAS TENTATIVAS. AGUARDE UM POUCO E TENTE NOVAMENTE.";
constexpr const char* kNeedsPassword = "PARA TROCAR O E-MAIL, CONFIRME A SENHA ATUAL.";
constexpr const char* kInternal = "ERRO INTERNO DO SERVIDOR.";

using F = RequestFields;

bool ValidPassword(std::string_view password) {
  // The minimum counts characters and the maximum counts bytes, so accented letters do not help a
  // short password over the minimum but do use up more of the maximum.
  const std::size_t length = F::Utf8Length(password);
  return length >= AccountService::kMinPassword && password.size() <= AccountService::kMaxPassword;
}

// Gives back the key kept in `file`, or makes one and stores it there. A missing file, or one
// whose first line is not 64 characters long, is replaced, and codes digested with the earlier key
// then no longer match.
std::string LoadOrCreateKey(const std::filesystem::path& file) {
  if (file.empty()) return SecretDigest::RandomKey();
  {
    std::ifstream in(file);
    std::string key;
    if (in && std::getline(in, key) && key.size() == 64) return key;
  }
  std::string key = SecretDigest::RandomKey();
  // With this mask a newly created key file can be read by its owner only. The mask belongs to the
  // whole process, so it is put back as soon as the file is closed.
  const mode_t old_mask = ::umask(077);
  std::ofstream out(file, std::ios::trunc);
  out << key << "\n";
  out.close();
  ::umask(old_mask);
  // A failed write is only logged: the key still serves this run, but the next start will make
  // another one and codes mailed before it stop working.
  if (!out) engine::log::error("account-server: cannot write " + file.string());
  return key;
}

std::string RecoveryText(std::string_view name, std::string_view code, std::string_view until) {
  std::string text = "Olá";
  if (!name.empty()) text.append(", ").append(name);
  text.append("!\n\nUse este código para criar uma nova senha no jogo:\n\n    Código: ");
  text.append(code);
  // The 15 minutes are fixed text, while `until` is worked out from kCodeLifetime, so a change of
  // that constant needs a change here.
  text.append("\n\nEle vale por 15 minutos (até ").append(until);
  text.append(") e só pode ser usado uma vez.\nSe você não pediu um código, ignore este e-mail.\n");
  return text;
}

// Goes to the address the account had before the change, so the owner hears of it even when
// somebody else made it.
std::string EmailChangedText(std::string_view name, std::string_view new_address) {
  std::string text = "Olá";
  if (!name.empty()) text.append(", ").append(name);
  text.append("!\n\nO e-mail da sua conta foi trocado para ").append(new_address);
  text.append(".\nOs códigos de recuperação enviados para este endereço não valem mais.\n");
  text.append("Se não foi você, fale com o suporte do jogo.\n");
  return text;
}

// A text field of the profile: trimmed, non-empty (names) and short enough, without control
// characters (a NUL would be stored whole and read back cut).
bool ValidName(std::string_view raw, std::string& out) {
  out = F::Trim(raw);
  // Control characters are looked for in the raw text, so one at either end refuses the name even
  // if trimming would have removed it.
  return !F::HasControl(raw) && !out.empty() && F::Utf8Length(out) <= 100;
}
// Unlike a name, a phone may be empty.
bool ValidPhone(std::string_view raw, std::string& out) {
  out = F::Trim(raw);
  return !F::HasControl(raw) && F::Utf8Length(out) <= 32;
}

int RetrySeconds(std::int64_t ms) {
  // Rounds up, so a client that waits this long does not come back too early: 1 ms gives 1 s, 1000
  // ms gives 1 s and 1001 ms gives 2 s.
  return static_cast<int>((ms + 999) / 1000);
}

std::string Stamp(std::chrono::system_clock::time_point t) {
  return engine::format_iso8601(std::chrono::time_point_cast<std::chrono::milliseconds>(t));
}

}  // namespace

std::unique_ptr<AccountService> AccountService::Open(Settings settings, std::string* error) {
  // sodium_init returns 1 when the library was already started, so only a negative result is a
  // failure.
  if (sodium_init() < 0) {
    if (error) *error = "libsodium could not start";
    return nullptr;
  }
  StorePool::Factory factory;
  if (settings.database_url.empty()) {
    // The mutex is made once, with the factory, and handed to every SQLite store it opens, so all
    // connections of the pool share it.
    factory = [file = settings.database, writers = std::make_shared<std::mutex>()](
                  std::string* e) -> std::unique_ptr<AccountStore> {
      return SqliteStore::Open(file, e, writers);
    };
  } else {
    factory = [url = settings.database_url](std::string* e) -> std::unique_ptr<AccountStore> {
      return PostgresStore::Open(url, e);
    };
  }
  auto stores = StorePool::Open(std::move(factory), settings.connections, error);
  if (!stores) return nullptr;
  std::string key;
  try {
    // Instances on one database share its key, so a code mailed by one works on another.
    key = settings.key_file.empty() ? stores->Acquire()->SharedKey(SecretDigest::RandomKey())
                                    : LoadOrCreateKey(settings.key_file);
  } catch (const StoreError& e) {
    if (error) *error = e.what();
    return nullptr;
  }
  std::unique_ptr<AccountService> service(
      new AccountService(std::move(settings), std::move(stores), std::move(key)));
  // The outbox is prepared before the service is returned, so a folder that cannot be used stops
  // the start and not the first e-mail.
  if (!service->outbox_.Prepare(error)) return nullptr;
  return service;
}

AccountService::AccountService(Settings settings, std::unique_ptr<StorePool> stores,
                               std::string code_key)
    : clock_(settings.clock ? settings.clock : SystemClock()),
      hasher_(settings.cost, settings.hash_workers, settings.hash_queue),
      outbox_(settings.outbox),
      code_key_(std::move(code_key)),
      stores_(std::move(stores)) {
  // Unknown accounts are checked against this hash, so a sign-in takes as long whether or not
  // the account exists.
  dummy_hash_ = hasher_.Hash(SecretDigest::RandomToken()).value_or("");
}

// Milliseconds since the epoch by the service's own clock. Session ends, code ends and try limits
// are all reckoned in this unit, so a clock given in the settings moves them together.
std::int64_t AccountService::NowMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(clock_().time_since_epoch()).count();
}

// Finds the user behind an Authorization header, or nothing when it holds no token or the session
// is unknown. The caller lends its store, so no second connection is taken from the pool while one
// is held.
std::optional<StoredUser> AccountService::SignedIn(AccountStore& store,
                                                   std::string_view authorization) {
  const std::string token = F::TokenFrom(authorization);
  if (token.empty()) return std::nullopt;
  return store.SessionOwner(SecretDigest::Digest(token), NowMs());
}

// Shared by Login and UpdateUser. Counts the attempt twice, for this client with this account and
// for this client overall, then checks the password with no store held. `user` is certain to be
// set only when the status is 200; after a 401 it may hold the account whose password did not
// match.
ServiceResult AccountService::CheckPassword(const std::string& email, std::string_view password,
                                            std::string_view client,
                                            std::optional<StoredUser>& user) {
  const std::string from = F::ClientKey(client);
  // The account by its digest: the table holds no address in clear, and any byte is a key.
  const std::string pair_key = "sign-in:" + from + " " + SecretDigest::Digest(email);
  const std::string address_key = "sign-in:" + from;
  // Read once, so that an attempt is given back with the same time it was taken with, however long
  // the hashing lasts.
  const std::int64_t now = NowMs();
  {
    // The attempt is counted before the password is checked, so of many at once no more than
    // the limit get a check; a success takes its count back.
    auto store = stores_->Acquire();
    // The narrower limit comes first: when it refuses, the client's overall count is left
    // untouched.
    const auto pair = store->TakeAttempt(pair_key, kSignInsPerAccountAndAddress, now);
    if (!pair.allowed)
      return ServiceResult::Error(429, kTooMany, RetrySeconds(pair.retry_after_ms));
    const auto any = store->TakeAttempt(address_key, kSignInsPerAddress, now);
    if (!any.allowed) {
      store->ReleaseAttempt(pair_key, kSignInsPerAccountAndAddress, now);  // nothing was checked
      return ServiceResult::Error(429, kTooMany, RetrySeconds(any.retry_after_ms));
    }
    user = store->FindByEmail(email);
  }
  bool matches = false;
  try {
    matches = hasher_.Verify(user ? user->password_hash : dummy_hash_, password);
  } catch (const HasherBusy&) {
    // No password was checked (the answer is 503): the attempt is given back, so a busy
    // server costs nobody a try nor a wait.
    auto store = stores_->Acquire();
    store->ReleaseAttempt(pair_key, kSignInsPerAccountAndAddress, now);
    store->ReleaseAttempt(address_key, kSignInsPerAddress, now);
    throw;
  }
  if (!user || !matches) return ServiceResult::Error(401, kBadSignIn);
  auto store = stores_->Acquire();
  // The count for this account is cleared, but the client's overall count only gets this one
  // attempt back. After three wrong tries and a right one, the account starts afresh while the
  // client still carries the three, so signing in to one's own account does not wipe out guesses
  // at others.
  store->ClearAttempts(pair_key);
  store->ReleaseAttempt(address_key, kSignInsPerAddress, now);
  return ServiceResult::Ok(200, engine::Json());
}

ServiceResult AccountService::Login(std::string_view body, std::string_view client) {
  auto json = F::ParseObject(body);
  std::optional<std::string> username, password;
  if (!json || !F::ReadText(*json, "username", username, true) ||
      !F::ReadText(*json, "password", password, true))
    return ServiceResult::Error(400, kBadBody);
  std::optional<StoredUser> user;
  ServiceResult checked =
      CheckPassword(EmailAddress::Normalize(F::Trim(*username)), *password, client, user);
  // Past this point the status is 200, so `user` is set and may be read below.
  if (checked.status != 200) return checked;

  auto store = stores_->Acquire();
  // Expired entries are swept out in passing here, and likewise in MailCode and ResetPassword.
  store->PurgeExpired(NowMs());
  const std::string token = SecretDigest::RandomToken();
  const auto expires =
      NowMs() + std::chrono::duration_cast<std::chrono::milliseconds>(kSessionLifetime).count();
  // Only the digest is stored. The token itself leaves in this one answer and cannot be read back
  // from the store later.
  if (!store->AddSession(SecretDigest::Digest(token), user->id, expires))
    return ServiceResult::Error(500, kInternal);
  engine::Json result = engine::Json::object();
  result.set("token", engine::Json(token));
  return ServiceResult::Ok(200, std::move(result));
}

ServiceResult AccountService::Logout(std::string_view authorization) {
  const std::string token = F::TokenFrom(authorization);
  auto store = stores_->Acquire();
  // An absent token and one with no session to delete get the same 401, so signing out twice with
  // one token fails the second time.
  if (token.empty() || !store->DeleteSession(SecretDigest::Digest(token)))
    return ServiceResult::Error(401, kNoSession);
  return ServiceResult::Ok(204, engine::Json());
}

ServiceResult AccountService::GetMe(std::string_view authorization) {
  auto store = stores_->Acquire();
  auto user = SignedIn(*store, authorization);
  if (!user) return ServiceResult::Error(401, kNoSession);
  return ServiceResult::OkText(200, UserBody::Write(*user));
}

ServiceResult AccountService::CreateUser(std::string_view body) {
  auto json = F::ParseObject(body);
  std::optional<std::string> name, phone, email, password;
  if (!json || !F::ReadText(*json, "name", name, true) ||
      !F::ReadText(*json, "phone", phone, true) || !F::ReadText(*json, "email", email, true) ||
      !F::ReadText(*json, "password", password, true))
    return ServiceResult::Error(400, kBadBody);
  const engine::Json* terms = json->find("hasAcceptedTerms");
  // A missing or non-boolean value makes the body malformed; a plain false is a proper answer and
  // gets its own message further down.
  if (!terms || !terms->is_bool()) return ServiceResult::Error(400, kBadBody);
  StoredUser user;
  user.email = EmailAddress::Normalize(F::Trim(*email));
  if (!ValidName(*name, user.name)) return ServiceResult::Error(400, kBadName);
  if (!ValidPhone(*phone, user.phone)) return ServiceResult::Error(400, kBadPhone);
  if (!EmailAddress::IsValid(user.email)) return ServiceResult::Error(400, kBadEmail);
  if (!ValidPassword(*password)) return ServiceResult::Error(400, kBadPassword);
  if (!*terms->as_bool()) return ServiceResult::Error(400, kNoTerms);
  {
    auto store = stores_->Acquire();
    // An early look that spares the costly hash for a taken address. It decides nothing for good:
    // two requests can both pass it, and the Conflict result of the write below settles which one
    // gets the address.
    if (store->FindByEmail(user.email)) return ServiceResult::Error(409, kEmailTaken);
  }
  auto hash = hasher_.Hash(*password);
  if (!hash) return ServiceResult::Error(500, kInternal);
  user.password_hash = std::move(*hash);

  auto store = stores_->Acquire();
  switch (store->CreateUser(user, NowMs(), user.id)) {
    case AccountStore::Write::Ok:
      return ServiceResult::OkText(201, UserBody::Write(user));
    case AccountStore::Write::Conflict:
      return ServiceResult::Error(409, kEmailTaken);
    case AccountStore::Write::Failed:
      break;
  }
  return ServiceResult::Error(500, kInternal);
}

// Changes the caller's own profile. Name and phone must be sent; e-mail and password may be left
// out. The password is not changed here: it only confirms a new e-mail address and is ignored when
// the address stays the same.
ServiceResult AccountService::UpdateUser(std::string_view authorization, std::string_view id,
                                         std::string_view body, std::string_view client) {
  std::optional<StoredUser> user;
  {
    auto store = stores_->Acquire();
    user = SignedIn(*store, authorization);
  }
  if (!user) return ServiceResult::Error(401, kNoSession);
  std::int64_t target = 0;
  auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), target);
  // The whole id must be a number: "12x" stops at the "x" and is refused, as is an id too large
  // for 64 bits.
  if (ec != std::errc() || end != id.data() + id.size()) return ServiceResult::Error(400, kBadBody);
  if (target != user->id) return ServiceResult::Error(403, kNotYours);

  auto json = F::ParseObject(body);
  std::optional<std::string> name, phone, email, password;
  if (!json || !F::ReadText(*json, "name", name, true) ||
      !F::ReadText(*json, "phone", phone, true) || !F::ReadText(*json, "email", email, false) ||
      !F::ReadText(*json, "password", password, false))
    return ServiceResult::Error(400, kBadBody);
  std::string new_name, new_phone;
  if (!ValidName(*name, new_name)) return ServiceResult::Error(400, kBadName);
  if (!ValidPhone(*phone, new_phone)) return ServiceResult::Error(400, kBadPhone);
  if (email) {
    email = EmailAddress::Normalize(F::Trim(*email));
    if (!EmailAddress::IsValid(*email)) return ServiceResult::Error(400, kBadEmail);
    // The same address again is no change.
    if (EmailAddress::Normalize(user->email) == *email) email.reset();
  }
  if (email) {
    // A token alone must not move the account (and its recovery) to another address.
    if (!password) return ServiceResult::Error(403, kNeedsPassword);
    std::optional<StoredUser> checked_user;
    ServiceResult checked = CheckPassword(user->email, *password, client, checked_user);
    // The password must also belong to the account of the session, since the address may have
    // passed to another account after the session was read. A wrong password becomes 403, because
    // 401 from this method means that the session has ended.
    if (checked.status == 401 || (checked.status == 200 && checked_user->id != user->id))
      return ServiceResult::Error(403, kNeedsPassword);
    // What is left is the refusal for too many tries, passed on with its waiting time.
    if (checked.status != 200) return checked;
  }

  auto store = stores_->Acquire();
  switch (store->UpdateUser(user->id, new_name, new_phone, email)) {
    case AccountStore::Write::Ok:
      break;
    case AccountStore::Write::Conflict:
      return ServiceResult::Error(409, kEmailTaken);
    case AccountStore::Write::Failed:
      return ServiceResult::Error(500, kInternal);
  }
  // Read back, so the answer shows the profile as the store now holds it.
  auto updated = store->FindById(user->id);
  if (!updated) return ServiceResult::Error(500, kInternal);
  if (email) {
    const auto now = clock_();
    // The job may run after this request has returned, so it takes copies of the texts. It also
    // uses `this`, so the service must outlive its jobs. A notice that fails is logged and does
    // not undo the change.
    mail_.Post([this, old = user->email, name = updated->name, address = *email, now] {
      if (!outbox_.Send(old, "O e-mail da sua conta foi trocado", EmailChangedText(name, address),
                        Stamp(now)))
        engine::log::error("account-server: the e-mail change notice could not be sent");
    });
  }
  return ServiceResult::OkText(200, UserBody::Write(*updated));
}

ServiceResult AccountService::SendCode(std::string_view email) {
  std::string address = EmailAddress::Normalize(F::Trim(email));
  // This refusal comes at once, which gives nothing away: it depends on the form of the address
  // and not on whether an account has it.
  if (!EmailAddress::IsValid(address)) return ServiceResult::Error(400, kBadEmail);
  // Handed on to MailCode as well, so the expiry in the answer and the one in the e-mail are the
  // same moment.
  const auto now = clock_();
  const auto expires = std::chrono::time_point_cast<std::chrono::milliseconds>(now + kCodeLifetime);
  // The answer goes out a fixed time after the request came, whether or not the address has an
  // account (the e-mail work takes longer for a known one). The work is done by then, so
  // whoever reads the outbox after the answer finds the message.
  const auto answer_at = std::chrono::steady_clock::now() + kRecoveryAnswerTime;
  struct Done {
    std::promise<void> promise;
    ~Done() { promise.set_value(); }  // also when the job is dropped or throws
  };
  auto done = std::make_shared<Done>();
  std::future<void> finished = done->promise.get_future();
  // `done` is moved into the job and not copied. A reference left in this function would keep the
  // promise unfulfilled, and the wait below would never end.
  mail_.Post([this, address = std::move(address), now, done = std::move(done)]() mutable {
    MailCode(address, now);
    done.reset();
  });
  std::this_thread::sleep_until(answer_at);
  // Matters only when the job outlasts the fixed time; the answer then waits for it.
  finished.wait();
  engine::Json result = engine::Json::object();
  // True in each case, also when no account has the address, the limit was reached or the sending
  // failed. Those failures show in the log at most.
  result.set("isEmailSent", engine::Json(true));
  result.set("expiresAt", engine::Json(engine::format_iso8601(expires)));
  return ServiceResult::Ok(200, std::move(result));
}

// The job behind SendCode: stores a new code for the account and mails it. It returns nothing,
// since the answer to the client must not depend on how it went.
void AccountService::MailCode(const std::string& address,
                              std::chrono::system_clock::time_point now) {
  const auto expires = std::chrono::time_point_cast<std::chrono::milliseconds>(now + kCodeLifetime);
  std::optional<StoredUser> user;
  std::string code, digest;
  {
    auto store = stores_->Acquire();
    const std::int64_t now_ms = NowMs();
    user = store->FindByEmail(address);
    // The account is looked up first, so addresses without one leave no entry among the counted
    // attempts. Running into the limit ends the job silently.
    if (!user ||
        !store->TakeAttempt("mail:" + SecretDigest::Digest(address), kEmailsPerAddress, now_ms)
             .allowed)
      return;
    store->PurgeExpired(now_ms);
    // Two live codes never share a value, so a code always names one account.
    for (int i = 0; i < 16; ++i) {
      code = SecretDigest::RandomCode();
      // The store gets a digest made with `code_key_`; ResetPassword must use the same key to find
      // the code again.
      digest = SecretDigest::KeyedDigest(code, code_key_);
      if (!store->ResetCodeTaken(digest, now_ms)) break;
    }
    // `expires` was cut to milliseconds above, so its count is in the same unit as NowMs().
    if (!store->PutResetCode(user->id, digest, expires.time_since_epoch().count())) {
      engine::log::error("account-server: a reset code could not be stored");
      return;
    }
  }
  // Sent after the store was given back, so a slow delivery holds no connection.
  if (!outbox_.Send(user->email, "Código para criar uma nova senha",
                    RecoveryText(user->name, code, engine::format_iso8601(expires)), Stamp(now)))
    engine::log::error("account-server: a recovery e-mail could not be sent");
  // Wipes the readable code from this buffer now that the message has been handed over.
  sodium_memzero(code.data(), code.size());
}

// Sets a new password for whoever holds a mailed code. It runs in two steps with the hashing
// between them: the first counts the try and finds the owner of the code, the second looks the
// code up again and writes. A counted try is not given back, even after a success.
ServiceResult AccountService::ResetPassword(std::string_view code, std::string_view body,
                                            std::string_view client) {
  auto json = F::ParseObject(body);
  std::optional<std::string> password;
  if (!json || !F::ReadText(*json, "newPassword", password, true))
    return ServiceResult::Error(400, kBadBody);
  const std::string digest =
      SecretDigest::KeyedDigest(SecretDigest::NormalizeCode(code), code_key_);
  std::int64_t user_id = 0;
  {
    auto store = stores_->Acquire();
    const std::int64_t now = NowMs();
    // Tries are counted by who makes them, not against the codes: a guesser slows down only
    // themselves (and, past the loose overall limit, every guesser), and voids nobody's code.
    const auto mine = store->TakeAttempt("reset:" + F::ClientKey(client), kResetsPerAddress, now);
    // The client's own limit is asked first, so one that is already refused does not use up the
    // limit shared by everyone.
    if (!mine.allowed)
      return ServiceResult::Error(429, kTooMany, RetrySeconds(mine.retry_after_ms));
    const auto all = store->TakeAttempt("reset:*", kResetsOverall, now);
    if (!all.allowed) return ServiceResult::Error(429, kTooMany, RetrySeconds(all.retry_after_ms));
    store->PurgeExpired(now);
    auto owner = store->ResetCodeUser(digest, now);
    // The code is judged before the new password, so only somebody with a live code learns that
    // the password was refused.
    if (!owner) return ServiceResult::Error(404, kBadCode);
    // A password the server refuses keeps the code, so the player can choose another one.
    if (!ValidPassword(*password)) return ServiceResult::Error(400, kBadPassword);
    user_id = *owner;
  }
  auto hash = hasher_.Hash(*password);
  if (!hash) return ServiceResult::Error(500, kInternal);

  auto store = stores_->Acquire();
  // The code may have been used by a concurrent request while the hash was computed.
  auto owner = store->ResetCodeUser(digest, NowMs());
  // The owner is compared too, so the password can go only to the account the code named at first.
  if (!owner || *owner != user_id) return ServiceResult::Error(404, kBadCode);
  // A new password also ends every sign-in made with the old one.
  if (!store->ResetPassword(user_id, *hash, digest)) return ServiceResult::Error(500, kInternal);

  engine::Json result = engine::Json::object();
  result.set("statusCode", engine::Json(200));
  result.set("timestamp", engine::Json(Stamp(clock_())));
  // The path is given without the code that ended the request's own path, so the answer does not
  // repeat it.
  result.set("path", engine::Json("/users/password/reset"));
  result.set("message", engine::Json("A SENHA FOI ALTERADA."));
  return ServiceResult::Ok(200, std::move(result));
}

}  // namespace backend
