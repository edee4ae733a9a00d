#pragma once
// ARD_ADDRESS_SANITIZER: 1 when the address sanitizer is built in. GCC defines __SANITIZE_ADDRESS__;
// clang answers only through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define ARD_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ARD_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef ARD_ADDRESS_SANITIZER
#define ARD_ADDRESS_SANITIZER 0
#endif
