#pragma once
namespace Utils {
class StrSlice;
}
