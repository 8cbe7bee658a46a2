#include "HostAddress.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace Updates {

std::optional<HostAddress> HostAddress::parse(const wxString& text)
{
    const std::string all(text.utf8_str());
    HostAddress address;
    address.host = all;
    const auto colon = all.rfind(':');
    if (colon != std::string::npos) {
        const std::string portText = all.substr(colon + 1);
        if (portText.empty() || portText.size() > 5 || !std::all_of(portText.begin(), portText.end(), [](char c) {
                return c >= '0' && c <= '9';
            })) {
            return std::nullopt;
        }
        const int port = std::stoi(portText);
        if (port < 1 || port > 65535) {
            return std::nullopt;
        }
        address.host = all.substr(0, colon);
        address.port = static_cast<unsigned short>(port);
    }
    const bool nameChars = std::all_of(address.host.begin(), address.host.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
               c == '_';
    });
    if (address.host.empty() || !nameChars) {
        return std::nullopt;
    }
    return address;
}

wxString HostAddress::hostHeader() const
{
    wxString header = wxString::FromUTF8(host);
    if (port != 80) {
        header << ":" << port;
    }
    return header;
}

std::optional<std::string> resolveIPv4(const std::string& host, std::chrono::milliseconds limit)
{
    in_addr numeric{};
    if (inet_pton(AF_INET, host.c_str(), &numeric) == 1) {
        return host;
    }

    struct Lookup {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        std::optional<std::string> address;
    };
    auto lookup = std::make_shared<Lookup>();
    std::thread([lookup, host] {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        std::optional<std::string> address;
        if (getaddrinfo(host.c_str(), nullptr, &hints, &found) == 0 && found != nullptr) {
            char text[INET_ADDRSTRLEN] = {};
            const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
            if (inet_ntop(AF_INET, &ipv4->sin_addr, text, sizeof text) != nullptr) {
                address = text;
            }
        }
        if (found != nullptr) {
            freeaddrinfo(found);
        }
        std::lock_guard lock(lookup->mutex);
        lookup->address = address;
        lookup->finished = true;
        lookup->done.notify_all();
    }).detach();

    std::unique_lock lock(lookup->mutex);
    if (!lookup->done.wait_for(lock, limit, [&] { return lookup->finished; })) {
        return std::nullopt;
    }
    return lookup->address;
}

}  // namespace Updates
