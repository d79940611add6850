#pragma once

// What the account screens tell the player, through the notification modal. The texts are the
// game's own wording and are matched exactly by tests and by the players' support scripts.
namespace screens::account_messages {

inline constexpr const char* kDefaultError = "ALGO DE ERRADO ACONTECEU, TENTE NOVAMENTE MAIS TARDE";
inline constexpr const char* kInvalidCredentials = "USUÁRIO OU SENHA INVÁLIDOS";
inline constexpr const char* kCreateUserError =
    "ALGO DE ERRADO ACONTECEU AO CRIAR O USUÁRIO, TENTE NOVAMENTE MAIS TARDE";
inline constexpr const char* kInvalidEmail = "O E-MAIL ENVIADO É INVÁLIDO";
inline constexpr const char* kWrongCode = "CÓDIGO INCORRETO.";
inline constexpr const char* kPasswordMismatch = "SENHA INVÁLIDA.";
inline constexpr const char* kPasswordChanged = "A SENHA FOI ALTERADA COM SUCESSO.";
inline constexpr const char* kProfileSaved = "PERFIL ATUALIZADO COM SUCESSO";
// For sign-in buttons whose way in does not exist yet.
inline constexpr const char* kComingSoon = "EM BREVE.";

}  // namespace screens::account_messages
