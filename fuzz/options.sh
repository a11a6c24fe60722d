# options.sh - sourced by campaign.sh and rate.sh: the libFuzzer options each target runs with.
# -max_len caps inputs at what the target's parser can use (libFuzzer cuts longer seeds to it):
# the show's script image is 3.5 KB, a settings file is three flags and a number, the encoder's
# limits stop at 32 KB; asm keeps libFuzzer's own choice.
fuzz_options() {
    case $1 in
        script) echo "-max_len=8192" ;;
        settings) echo "-max_len=64" ;;
        loaders | bmp) echo "-max_len=8192" ;;
        gcp) echo "-max_len=32768" ;;
        *) echo "" ;;
    esac
}
