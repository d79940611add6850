#include "backend/account_service.h"

#include <sodium.h>
#include <sys/stat.h>

#include <charconv>
#include <fstream>

#include "backend/email_address.h"
#include "backend/secret_digest.h"
#include "engine/log/log.h"
#include "engine/net/iso8601.h"

namespace backend {
namespace {

// Messages are shown to players as they are (the main menu shows the message of a failed
// user fetch), so they are upper-case Portuguese like every message of the game.
constexpr const char* kBadBody = "A REQUISIÇÃO É INVÁLIDA.";
constexpr const char* kBadEmail = "O E-MAIL É INVÁLIDO.";
constexpr const char* kBadPassword = "A SENHA DEVE TER ENTRE 6 E 256 CARACTERES.";
constexpr const char* kBadName = "O NOME É OBRIGATÓRIO E TEM NO MÁXIMO 100 CARACTERES.";
constexpr const char* kBadPhone = "O TELEFONE TEM NO MÁXIMO 32 CARACTERES.";
constexpr const char* kNoTerms = "É PRECISO ACEITAR OS TERMOS DE USO.";
constexpr const char* kBadSignIn = "USUÁRIO OU SENHA INVÁLIDOS.";
constexpr const char* kNoSession = "SUA SESSÃO EXPIROU. ENTRE NOVAMENTE.";
constexpr const char* kNotYours = "VOCÊ SÓ PODE ALTERAR O SEU PRÓPRIO PERFIL.";
constexpr const char* kBadCode = "CÓDIGO INCORRETO OU EXPIRADO.";
constexpr const char* kEmailTaken = "ESTE E-MAIL JÁ ESTÁ EM USO.";
constexpr const char* kTooMany = "MUITAS TENTATIVAS. TENTE NOVAMENTE EM 15 MINUTOS.";
constexpr const char* kInternal = "ERRO INTERNO DO SERVIDOR.";

constexpr int kBodyNesting = 8;

std::optional<engine::Json> ParseObject(std::string_view body) {
  auto json = engine::Json::parse(body, kBodyNesting);
  if (!json || !json->is_object()) return std::nullopt;
  return json;
}

// A text member: false when present with another type, or absent while required.
bool ReadText(const engine::Json& object, std::string_view name, std::optional<std::string>& out,
              bool required) {
  const engine::Json* value = object.find(name);
  if (!value || value->is_null()) return !required;
  out = value->as_string();
  return out.has_value();
}

std::size_t Utf8Length(std::string_view text) {
  std::size_t count = 0;
  for (char ch : text)
    if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++count;
  return count;
}

std::string Trim(std::string_view text) {
  auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  auto last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

bool ValidPassword(std::string_view password) {
  const std::size_t length = Utf8Length(password);
  return length >= AccountService::kMinPassword && password.size() <= AccountService::kMaxPassword;
}

engine::Json UserJson(const StoredUser& user) {
  engine::Json body = engine::Json::object();
  body.set("id", engine::Json(user.id));
  body.set("name", engine::Json(user.name));
  body.set("email", engine::Json(user.email));
  body.set("phone", engine::Json(user.phone));
  return body;
}

std::string TokenFrom(std::string_view authorization) {
  std::string value = Trim(authorization);
  // The game sends the bare token; a "Bearer" scheme word is accepted too.
  if (value.size() > 7 &&
      (value.compare(0, 7, "Bearer ") == 0 || value.compare(0, 7, "bearer ") == 0))
    value = Trim(std::string_view(value).substr(7));
  return value;
}

std::string LoadOrCreateKey(const std::filesystem::path& file) {
  if (file.empty()) return SecretDigest::RandomKey();
  {
    std::ifstream in(file);
    std::string key;
    if (in && std::getline(in, key) && key.size() == 64) return key;
  }
  std::string key = SecretDigest::RandomKey();
  const mode_t old_mask = ::umask(077);
  std::ofstream out(file, std::ios::trunc);
  out << key << "\n";
  out.close();
  ::umask(old_mask);
  if (!out) engine::log::error("account-server: cannot write " + file.string());
  return key;
}

std::string RecoveryText(std::string_view name, std::string_view code, std::string_view until) {
  std::string text = "Olá";
  if (!name.empty()) text.append(", ").append(name);
  text.append("!\n\nUse este código para criar uma nova senha no jogo:\n\n    Código: ");
  text.append(code);
  text.append("\n\nEle vale por 15 minutos (até ").append(until);
  text.append(") e só pode ser usado uma vez.\nSe você não pediu um código, ignore este e-mail.\n");
  return text;
}

}  // namespace

std::unique_ptr<AccountService> AccountService::Open(Settings settings, std::string* error) {
  if (sodium_init() < 0) {
    if (error) *error = "libsodium could not start";
    return nullptr;
  }
  auto store = AccountStore::Open(settings.database, error);
  if (!store) return nullptr;
  std::string key = LoadOrCreateKey(settings.key_file);
  std::unique_ptr<AccountService> service(
      new AccountService(std::move(settings), std::move(store), std::move(key)));
  if (!service->outbox_.Prepare()) {
    if (error) *error = "cannot create the outbox " + service->outbox_.folder().string();
    return nullptr;
  }
  return service;
}

AccountService::AccountService(Settings settings, std::unique_ptr<AccountStore> store,
                               std::string code_key)
    : clock_(settings.clock ? settings.clock : SystemClock()),
      hasher_(settings.cost),
      outbox_(settings.outbox),
      code_key_(std::move(code_key)),
      store_(std::move(store)),
      failed_sign_ins_(kMaxFailedSignIns, kSignInWindow),
      emails_(kMaxEmailsPerWindow, kCodeLifetime) {
  // Unknown accounts are checked against this hash, so a sign-in takes as long whether or not
  // the account exists.
  dummy_hash_ = hasher_.Hash(SecretDigest::RandomToken()).value_or("");
}

std::int64_t AccountService::NowMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(clock_().time_since_epoch()).count();
}

std::optional<StoredUser> AccountService::SignedIn(std::string_view authorization) {
  const std::string token = TokenFrom(authorization);
  if (token.empty()) return std::nullopt;
  auto user_id = store_->SessionUser(SecretDigest::Digest(token), NowMs());
  if (!user_id) return std::nullopt;
  return store_->FindById(*user_id);
}

ServiceResult AccountService::Login(std::string_view body) {
  auto json = ParseObject(body);
  std::optional<std::string> username, password;
  if (!json || !ReadText(*json, "username", username, true) ||
      !ReadText(*json, "password", password, true))
    return ServiceResult::Error(400, kBadBody);
  const std::string key = EmailAddress::Normalize(Trim(*username));
  const auto now = clock_();

  std::optional<StoredUser> user;
  {
    std::lock_guard lock(mutex_);
    if (failed_sign_ins_.Exceeded(key, now)) return ServiceResult::Error(429, kTooMany);
    user = store_->FindByEmail(key);
  }
  const bool matches = hasher_.Verify(user ? user->password_hash : dummy_hash_, *password);

  std::lock_guard lock(mutex_);
  if (!user || !matches) {
    failed_sign_ins_.Record(key, now);
    return ServiceResult::Error(401, kBadSignIn);
  }
  failed_sign_ins_.Clear(key);
  store_->PurgeExpired(NowMs());
  const std::string token = SecretDigest::RandomToken();
  const auto expires =
      NowMs() + std::chrono::duration_cast<std::chrono::milliseconds>(kSessionLifetime).count();
  if (!store_->AddSession(SecretDigest::Digest(token), user->id, expires))
    return ServiceResult::Error(500, kInternal);
  engine::Json result = engine::Json::object();
  result.set("token", engine::Json(token));
  return ServiceResult::Ok(200, std::move(result));
}

ServiceResult AccountService::GetMe(std::string_view authorization) {
  std::lock_guard lock(mutex_);
  auto user = SignedIn(authorization);
  if (!user) return ServiceResult::Error(401, kNoSession);
  return ServiceResult::Ok(200, UserJson(*user));
}

ServiceResult AccountService::CreateUser(std::string_view body) {
  auto json = ParseObject(body);
  std::optional<std::string> name, phone, email, password;
  if (!json || !ReadText(*json, "name", name, true) || !ReadText(*json, "phone", phone, true) ||
      !ReadText(*json, "email", email, true) || !ReadText(*json, "password", password, true))
    return ServiceResult::Error(400, kBadBody);
  const engine::Json* terms = json->find("hasAcceptedTerms");
  if (!terms || !terms->is_bool()) return ServiceResult::Error(400, kBadBody);
  StoredUser user;
  user.name = Trim(*name);
  user.phone = Trim(*phone);
  user.email = EmailAddress::Normalize(Trim(*email));
  if (user.name.empty() || Utf8Length(user.name) > 100) return ServiceResult::Error(400, kBadName);
  if (Utf8Length(user.phone) > 32) return ServiceResult::Error(400, kBadPhone);
  if (!EmailAddress::IsValid(user.email)) return ServiceResult::Error(400, kBadEmail);
  if (!ValidPassword(*password)) return ServiceResult::Error(400, kBadPassword);
  if (!*terms->as_bool()) return ServiceResult::Error(400, kNoTerms);
  {
    std::lock_guard lock(mutex_);
    if (store_->FindByEmail(user.email)) return ServiceResult::Error(409, kEmailTaken);
  }
  auto hash = hasher_.Hash(*password);
  if (!hash) return ServiceResult::Error(500, kInternal);
  user.password_hash = std::move(*hash);

  std::lock_guard lock(mutex_);
  switch (store_->CreateUser(user, NowMs(), user.id)) {
    case AccountStore::Write::Ok:
      return ServiceResult::Ok(201, UserJson(user));
    case AccountStore::Write::Conflict:
      return ServiceResult::Error(409, kEmailTaken);
    case AccountStore::Write::Failed:
      break;
  }
  return ServiceResult::Error(500, kInternal);
}

ServiceResult AccountService::UpdateUser(std::string_view authorization, std::string_view id,
                                         std::string_view body) {
  std::lock_guard lock(mutex_);
  auto user = SignedIn(authorization);
  if (!user) return ServiceResult::Error(401, kNoSession);
  std::int64_t target = 0;
  auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), target);
  if (ec != std::errc() || end != id.data() + id.size()) return ServiceResult::Error(400, kBadBody);
  if (target != user->id) return ServiceResult::Error(403, kNotYours);

  auto json = ParseObject(body);
  std::optional<std::string> name, phone, email;
  if (!json || !ReadText(*json, "name", name, true) || !ReadText(*json, "phone", phone, true) ||
      !ReadText(*json, "email", email, false))
    return ServiceResult::Error(400, kBadBody);
  const std::string new_name = Trim(*name);
  const std::string new_phone = Trim(*phone);
  if (new_name.empty() || Utf8Length(new_name) > 100) return ServiceResult::Error(400, kBadName);
  if (Utf8Length(new_phone) > 32) return ServiceResult::Error(400, kBadPhone);
  if (email) {
    email = EmailAddress::Normalize(Trim(*email));
    if (!EmailAddress::IsValid(*email)) return ServiceResult::Error(400, kBadEmail);
  }
  switch (store_->UpdateUser(user->id, new_name, new_phone, email)) {
    case AccountStore::Write::Ok:
      break;
    case AccountStore::Write::Conflict:
      return ServiceResult::Error(409, kEmailTaken);
    case AccountStore::Write::Failed:
      return ServiceResult::Error(500, kInternal);
  }
  auto updated = store_->FindById(user->id);
  if (!updated) return ServiceResult::Error(500, kInternal);
  return ServiceResult::Ok(200, UserJson(*updated));
}

ServiceResult AccountService::SendCode(std::string_view email) {
  const std::string address = EmailAddress::Normalize(Trim(email));
  if (!EmailAddress::IsValid(address)) return ServiceResult::Error(400, kBadEmail);
  const auto now = clock_();
  const auto expires = std::chrono::time_point_cast<std::chrono::milliseconds>(now + kCodeLifetime);
  const std::string until = engine::format_iso8601(expires);

  std::lock_guard lock(mutex_);
  auto user = store_->FindByEmail(address);
  if (user && !emails_.Exceeded(address, now)) {
    emails_.Record(address, now);
    store_->PurgeExpired(NowMs());
    std::string code, digest;
    // Two live codes never share a value, so a code always names one account.
    for (int i = 0; i < 16; ++i) {
      code = SecretDigest::RandomCode();
      digest = SecretDigest::KeyedDigest(code, code_key_);
      if (!store_->ResetCodeTaken(digest, NowMs())) break;
    }
    if (!store_->PutResetCode(user->id, digest, expires.time_since_epoch().count()) ||
        !outbox_.Send(
            user->email, "Código para criar uma nova senha", RecoveryText(user->name, code, until),
            engine::format_iso8601(std::chrono::time_point_cast<std::chrono::milliseconds>(now))))
      engine::log::error("account-server: a recovery e-mail could not be sent");
    sodium_memzero(code.data(), code.size());
  }
  engine::Json result = engine::Json::object();
  result.set("isEmailSent", engine::Json(true));
  result.set("expiresAt", engine::Json(until));
  return ServiceResult::Ok(200, std::move(result));
}

ServiceResult AccountService::ResetPassword(std::string_view code, std::string_view body) {
  auto json = ParseObject(body);
  std::optional<std::string> password;
  if (!json || !ReadText(*json, "newPassword", password, true))
    return ServiceResult::Error(400, kBadBody);
  const std::string digest = SecretDigest::KeyedDigest(code, code_key_);
  std::int64_t user_id = 0;
  {
    std::lock_guard lock(mutex_);
    store_->PurgeExpired(NowMs());
    auto owner = store_->ResetCodeUser(digest, NowMs());
    if (!owner) {
      store_->CountWrongCode(NowMs(), kMaxCodeTries);
      return ServiceResult::Error(404, kBadCode);
    }
    // A password the server refuses keeps the code, so the player can choose another one.
    if (!ValidPassword(*password)) return ServiceResult::Error(400, kBadPassword);
    user_id = *owner;
  }
  auto hash = hasher_.Hash(*password);
  if (!hash) return ServiceResult::Error(500, kInternal);

  std::lock_guard lock(mutex_);
  // The code may have been used by a concurrent request while the hash was computed.
  auto owner = store_->ResetCodeUser(digest, NowMs());
  if (!owner || *owner != user_id) return ServiceResult::Error(404, kBadCode);
  if (!store_->SetPassword(user_id, *hash) || !store_->DeleteResetCode(digest))
    return ServiceResult::Error(500, kInternal);
  // A new password ends every sign-in made with the old one.
  store_->DeleteSessions(user_id);
  if (auto user = store_->FindById(user_id)) failed_sign_ins_.Clear(user->email);

  engine::Json result = engine::Json::object();
  result.set("statusCode", engine::Json(200));
  result.set("timestamp", engine::Json(engine::format_iso8601(
                              std::chrono::time_point_cast<std::chrono::milliseconds>(clock_()))));
  result.set("path", engine::Json("/users/password/reset"));
  result.set("message", engine::Json("A SENHA FOI ALTERADA."));
  return ServiceResult::Ok(200, std::move(result));
}

}  // namespace backend
