// Adds a certificate authority (a DER file) to the machine's root store of the Wine prefix it runs in,
// for the HTTPS tests of the Windows build. It refuses to run anywhere but under Wine, so that it can
// never teach a real Windows to trust the tests' authority.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
// clang-format off
#include <windows.h>
#include <wincrypt.h>
// clang-format on

int main(int argc, char** argv) {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    if (ntdll == nullptr || GetProcAddress(ntdll, "wine_get_version") == nullptr) {
        std::fprintf(stderr, "trust_authority: runs under Wine only\n");
        return 2;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: trust_authority AUTHORITY.der\n");
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    const std::vector<char> der((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (der.empty()) {
        std::fprintf(stderr, "trust_authority: cannot read %s\n", argv[1]);
        return 1;
    }
    HCERTSTORE root = CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_LOCAL_MACHINE, L"Root");
    if (root == nullptr) {
        std::fprintf(stderr, "trust_authority: no root store (%lu)\n", GetLastError());
        return 1;
    }
    const BOOL added = CertAddEncodedCertificateToStore(
        root, X509_ASN_ENCODING, reinterpret_cast<const BYTE*>(der.data()), static_cast<DWORD>(der.size()),
        CERT_STORE_ADD_REPLACE_EXISTING, nullptr);
    const DWORD error = GetLastError();
    CertCloseStore(root, 0);
    if (!added) {
        std::fprintf(stderr, "trust_authority: not added (%lu)\n", error);
        return 1;
    }
    return 0;
}
