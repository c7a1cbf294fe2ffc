// The collector's address: HTTPS anywhere, plain HTTP only to this machine.
#pragma once

#include <string>

namespace ksdk
{

/// True for an https URL, or an http URL whose host is a loopback address (127.0.0.0/8, localhost,
/// [::1]); false with a one-line reason in `why` otherwise.
bool CheckCollectorUrl(const std::string& url, std::string& why);

/// The URL without what may be a secret (user name, password, query), for messages.
std::string RedactUrl(const std::string& url);

} // namespace ksdk
