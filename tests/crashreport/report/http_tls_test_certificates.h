// Certificates of the TLS tests: a test authority, a certificate it issued
// for "localhost" and 127.0.0.1, and one it issued for another name, each
// valid from 2000 to 2100. They protect nothing but loopback test servers.
#pragma once

namespace qm::crashreport::testing {

inline constexpr const char* kTestAuthorityPEM =
    "-----BEGIN CERTIFICATE-----\n"
    "MIIBajCCARCgAwIBAgICEAAwCgYIKoZIzj0EAwIwGzEZMBcGA1UEAwwQTG9vcGJh\n"
    "Y2sgVGVzdCBDQTAgFw0wMDAxMDEwMDAwMDBaGA8yMTAwMTIzMTAwMDAwMFowGzEZ\n"
    "MBcGA1UEAwwQTG9vcGJhY2sgVGVzdCBDQTBZMBMGByqGSM49AgEGCCqGSM49AwEH\n"
    "A0IABCsXRQTysZALqMVbec4XUYRTsZi6P0gR2ftmzgkFNjkAWcgcue0H2oedLQaK\n"
    "QtnBupHUX2T2gSMPcyFnl2murkujQjBAMA8GA1UdEwEB/wQFMAMBAf8wDgYDVR0P\n"
    "AQH/BAQDAgIEMB0GA1UdDgQWBBQR5+lBnX5la4XLsDtYvj7kHpP65jAKBggqhkjO\n"
    "PQQDAgNIADBFAiEA+JcrdDyXN5wUOz9O32IXAdgJ1Nw1/++Obu17zGV0U5ACIH9K\n"
    "tfv//1hbCJZ8xgXInS9NXgnq7VTznP4s1pfOozmK\n"
    "-----END CERTIFICATE-----\n";

inline constexpr const char* kLoopbackCertificatePEM =
    "-----BEGIN CERTIFICATE-----\n"
    "MIIBnzCCAUWgAwIBAgICEAEwCgYIKoZIzj0EAwIwGzEZMBcGA1UEAwwQTG9vcGJh\n"
    "Y2sgVGVzdCBDQTAgFw0wMDAxMDEwMDAwMDBaGA8yMTAwMTIzMTAwMDAwMFowFDES\n"
    "MBAGA1UEAwwJbG9jYWxob3N0MFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAEHNKG\n"
    "KivCPJOXgyJ6F1WsAZv68Ri2jKldxMsdoc9WzTvnnM27HZolxLzC8iz6EIBFVeIl\n"
    "x/C4q32FM4nSvcIGAqN+MHwwGgYDVR0RBBMwEYIJbG9jYWxob3N0hwR/AAABMAkG\n"
    "A1UdEwQCMAAwEwYDVR0lBAwwCgYIKwYBBQUHAwEwHQYDVR0OBBYEFFDhlNvvbZ6v\n"
    "pg4KAK2qzt7fh2YbMB8GA1UdIwQYMBaAFBHn6UGdfmVrhcuwO1i+PuQek/rmMAoG\n"
    "CCqGSM49BAMCA0gAMEUCIQCJ9YKYtJ/6DNamPZGLdRYhTlwwLqOuI47LRgQ+2mcZ\n"
    "cwIgcsn4PhQ+tEg5/5giucG141OKJ3jpESUbENbmmnjKFOk=\n"
    "-----END CERTIFICATE-----\n";

inline constexpr const char* kLoopbackKeyPEM =
    "-----BEGIN PRIVATE KEY-----\n"
    "MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgox2qFldHSYDEjS50\n"
    "N2w+rrbr4PvjkzedJiR0Efo6j26hRANCAAQc0oYqK8I8k5eDInoXVawBm/rxGLaM\n"
    "qV3Eyx2hz1bNO+eczbsdmiXEvMLyLPoQgEVV4iXH8LirfYUzidK9wgYC\n"
    "-----END PRIVATE KEY-----\n";

inline constexpr const char* kOtherNameCertificatePEM =
    "-----BEGIN CERTIFICATE-----\n"
    "MIIBoTCCAUegAwIBAgICEAIwCgYIKoZIzj0EAwIwGzEZMBcGA1UEAwwQTG9vcGJh\n"
    "Y2sgVGVzdCBDQTAgFw0wMDAxMDEwMDAwMDBaGA8yMTAwMTIzMTAwMDAwMFowGDEW\n"
    "MBQGA1UEAwwNb3RoZXIuZXhhbXBsZTBZMBMGByqGSM49AgEGCCqGSM49AwEHA0IA\n"
    "BBKemouyJsLAaySRbxKb+dmj8rR2SCi4oe9ihgtJFX1m5QjmfS/nbdbP+XRCzjjI\n"
    "Pf8PzBkHznywmdLEN24yu4ejfDB6MBgGA1UdEQQRMA+CDW90aGVyLmV4YW1wbGUw\n"
    "CQYDVR0TBAIwADATBgNVHSUEDDAKBggrBgEFBQcDATAdBgNVHQ4EFgQUL9rErZs4\n"
    "AzMaIxBeSI4DiqC5BhIwHwYDVR0jBBgwFoAUEefpQZ1+ZWuFy7A7WL4+5B6T+uYw\n"
    "CgYIKoZIzj0EAwIDSAAwRQIgA1OpjI9usE6SHWl7ozEysVt+IHTDQvtdGkOOcY4y\n"
    "TNQCIQD3lvPF834lawLDAGkLrUFGclLVlQjxwRCkMce0go288Q==\n"
    "-----END CERTIFICATE-----\n";

inline constexpr const char* kOtherNameKeyPEM =
    "-----BEGIN PRIVATE KEY-----\n"
    "MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgsdwZLrh0kb5+Uq7b\n"
    "7gsQu7X9Ik/wu9CVEQMJD/TFT8GhRANCAAQSnpqLsibCwGskkW8Sm/nZo/K0dkgo\n"
    "uKHvYoYLSRV9ZuUI5n0v523Wz/l0Qs44yD3/D8wZB858sJnSxDduMruH\n"
    "-----END PRIVATE KEY-----\n";

}  // namespace qm::crashreport::testing
